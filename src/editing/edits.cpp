#include "editing/edits.h"

// Not built yet: the keys do nothing.
void BackspaceKey(uint32_t) {}
void BlockLeftKey(uint32_t) {}
void TabKey(uint32_t) {}
void DeleteLineKey(uint32_t) {}
void BlockLeftIfBlankKey(uint32_t) {}
void BlockRightKey(uint32_t) {}
void EnterKey(uint32_t) {}
void ToggleLineEndKey(uint32_t) {}
void ToggleTabModeKey(uint32_t) {}
void InsertKey(uint32_t) {}
void DeleteKey(uint32_t) {}
void TypeCharacter(uint8_t) {}
void TrimCursorLine() {}
