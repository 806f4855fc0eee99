#include "dialogs/fields.h"

// Not built yet: the keys do nothing.
void OpenGotoKey(uint32_t) {}
