// The editing keys of normal mode: typing, Backspace, Enter, Ctrl+Y,
// Delete, and the save-format and overtype switches.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void BackspaceKey(uint32_t event);
void DeleteLineKey(uint32_t event);
void EnterKey(uint32_t event);
void ToggleLineEndKey(uint32_t event);
void ToggleTabModeKey(uint32_t event);
void ToggleEncodingKey(uint32_t event);
void InsertKey(uint32_t event);
void DeleteKey(uint32_t event);

// Types one character at the Cursor, in insert or overtype mode.
void TypeCharacter(uint8_t character);
// Types one Unicode character as the document's encoding holds it.
void TypeCode(uint32_t code);
// Types the character collected with Alt and the keypad digits once no Alt
// key is down any more (start of every frame).
void TypePendingCharacter();
// Removes the trailing spaces of the Cursor's line when an edit changed it
// since the last trim (end of every frame); a line only passed keeps them.
void TrimCursorLine();
