// The fixed information panels: quick help, About, version details.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void AboutKey(uint32_t event);
void QuickHelpKey(uint32_t event);
void VersionDetailsKey(uint32_t event);
