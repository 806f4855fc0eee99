// The information panels: About and version details (the quick help is
// made from the key table).
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void AboutKey(uint32_t event);
void VersionDetailsKey(uint32_t event);

// The KeyHandler of the information panels: the first key closes the
// panel; the rest of the frame's keys are taken without effect.
void InfoPanelKeys();
