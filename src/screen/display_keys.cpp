#include "screen/display_keys.h"

// Not built yet: the keys do nothing.
void ToggleLineLengthKey(uint32_t) {}
void ToggleSpookyKey(uint32_t) {}
void MinimiseKey(uint32_t) {}
void ToggleFpsKey(uint32_t) {}
