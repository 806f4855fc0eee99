// Copy and paste: the Windows clipboard and the InternalBuffer.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void CopyToClipboardKey(uint32_t event);
void PasteClipboardKey(uint32_t event);
void CopyToInternalKey(uint32_t event);
void PasteInternalKey(uint32_t event);

// Puts what is highlighted (there must be a Highlight) on the system
// clipboard; false, with the reason on the status line, when it could not.
bool CopyHighlightToClipboard();

// Ctrl+X: what is highlighted goes to the system clipboard and out of the
// text. Ctrl+A: the whole document is highlighted.
void CutToClipboardKey(uint32_t event);
void HighlightAllKey(uint32_t event);

// Delete with a Highlight that is not an empty span: cuts it into the
// InternalBuffer.
void DeleteHighlight();
