// Display commands: FPS counter, line length, spooky letters, colours,
// minimise.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void ToggleLineLengthKey(uint32_t event);
void ToggleSpookyKey(uint32_t event);
// Alt+C: colouring off and on, said in the status line.
void ToggleColoursKey(uint32_t event);
// F4: minimises the window, or restores it as it was before.
void MinimiseKey(uint32_t event);
void ToggleFpsKey(uint32_t event);
