// The EditorMode table: which KeyHandler takes the keys in each mode.
#pragma once

#include <cstdint>

using KeyHandler = void (*)();

// Modes that have no keys of their own yet: take the frame's events and do
// nothing with them.
void IgnoreKeys();
// Calls the KeyHandler of the current EditorMode.
void DispatchKeys();
