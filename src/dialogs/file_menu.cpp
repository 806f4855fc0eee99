#include "dialogs/file_menu.h"

// Not built yet: the keys do nothing.
void OpenFileMenuKey(uint32_t) {}
void PreviousFileKey(uint32_t) {}
void ChangeLogKey(uint32_t) {}
