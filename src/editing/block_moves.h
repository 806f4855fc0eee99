// Tab and the block moves over the lines of a Highlight: TAB bytes in TAB
// mode, two spaces in SPACE mode.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void TabKey(uint32_t event);
void BlockLeftKey(uint32_t event);
void BlockLeftIfBlankKey(uint32_t event);
void BlockRightKey(uint32_t event);
