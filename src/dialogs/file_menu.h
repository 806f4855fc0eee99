// The file menu (New, Open, Save, Save as, Exit), F2 and Ctrl+F2.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void OpenFileMenuKey(uint32_t event);
void PreviousFileKey(uint32_t event);
void ChangeLogKey(uint32_t event);
