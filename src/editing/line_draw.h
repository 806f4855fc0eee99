// Line-draw mode: the arrow keys draw with the CP437 line characters.
#pragma once

#include <cstdint>

// Direction sets: which sides of a cell a line leaves by.
constexpr uint8_t DirLeft = 1, DirRight = 2, DirUp = 4, DirDown = 8;
extern uint8_t ConnectivityTable[256];

// Builds the ConnectivityTable (start-up).
void BuildConnectivityTable();

// Normal-mode key actions.
void LineDrawModeKey(uint32_t event);
// One drawing step of a plain arrow key in `direction` (one Dir bit) while
// LineDrawMode is 1..4.
void LineDrawStep(uint8_t direction);
void KeypadDigitKey(uint32_t event);
