#include "dialogs/search.h"

// Not built yet: the keys do nothing.
void OpenSearchMenuKey(uint32_t) {}
void FindNextKey(uint32_t) {}
void FindPreviousKey(uint32_t) {}
