// Copy and paste: the Windows clipboard and the InternalBuffer.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void CopyToClipboardKey(uint32_t event);
void PasteClipboardKey(uint32_t event);
void CopyToInternalKey(uint32_t event);
void PasteInternalKey(uint32_t event);

// Delete with a Highlight that is not an empty span: cuts it into the
// InternalBuffer.
void DeleteHighlight();
