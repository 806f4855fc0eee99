#include "editing/clipboard.h"

// Not built yet: the keys do nothing.
void CopyToClipboardKey(uint32_t) {}
void PasteClipboardKey(uint32_t) {}
void CopyToInternalKey(uint32_t) {}
void PasteInternalKey(uint32_t) {}
void DeleteHighlight() {}
