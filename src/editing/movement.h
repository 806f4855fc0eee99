// Cursor movement and view scrolling keys of normal mode.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void DocumentStartKey(uint32_t event);
void HomeKey(uint32_t event);
void ScrollUpKey(uint32_t event);
void UpKey(uint32_t event);
void PageUpKey(uint32_t event);
void WordLeftKey(uint32_t event);
void LeftKey(uint32_t event);
void WordRightKey(uint32_t event);
void RightKey(uint32_t event);
void DocumentEndKey(uint32_t event);
void EndKey(uint32_t event);
void ScrollDownKey(uint32_t event);
void DownKey(uint32_t event);
void PageDownKey(uint32_t event);
