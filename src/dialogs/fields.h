// Text-entry fields inside panels, and the goto-line command.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void OpenGotoKey(uint32_t event);
