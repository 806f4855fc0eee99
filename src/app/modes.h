// The EditorMode table: which KeyHandler takes the keys in each mode.
#pragma once

#include "input/editor_mode.h"

// A KeyHandler takes this frame's KeyEvents (TakeKeyEvent) and acts on them.
using KeyHandler = void (*)();

// Calls the KeyHandler of the current EditorMode.
void DispatchKeys();

// The mode as a word ("normal", "info_panel", ...), as the state dump writes it.
const char* EditorModeName(EditorMode mode);
