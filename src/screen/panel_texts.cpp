#include "screen/panel_texts.h"

// Not built yet: the keys do nothing.
void AboutKey(uint32_t) {}
void QuickHelpKey(uint32_t) {}
void VersionDetailsKey(uint32_t) {}
