// Text-entry fields inside panels, and the goto-line command.
#pragma once

#include <cstdint>

#include "screen/panel.h"
#include "screen/panel_composer.h"

struct FieldValues {
  // The field still holds the text it was opened with and no key has been
  // handled: the first typed character replaces that text.
  bool FreshMark = false;
};
extern FieldValues Field;

// Field positions in the panel texts, as byte indices.
constexpr int32_t GotoFieldStart = 45, GotoFieldEnd = 53;
constexpr int32_t FindFieldStart = 69, FindFieldEnd = 101;
constexpr int32_t ChangeFieldStart = 175, ChangeFieldEnd = 207;

// The panels of the find field, and of find and change with its two fields.
PanelComposer FindPanel();
PanelComposer ChangePanel();

// Shows `text` in `mode` with the field [start, end) holding `initial`
// (cut to the field's width) and the caret after it.
void OpenField(const char* text, EditorMode mode, int32_t start, int32_t end, const char* initial);

// The KeyHandler of the four field modes (goto, find, and the two fields
// of find and change).
void FieldKeys();

// Normal-mode key actions; each gets the whole KeyEvent.
void OpenGotoKey(uint32_t event);
// Puts the Cursor on the 1-based `line` (line 1 below it) at `column`; a
// line past the end goes to the last one, and the status line says so.
void GoToLineNumber(int64_t line, int32_t column);

void ResetFieldState();
