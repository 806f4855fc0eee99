// The room check that every edit makes before it changes anything.
#pragma once

#include <cstdint>

// True when the text can grow by `extraBytes` and the document by
// `extraLines` lines. Otherwise tells the user that the edit was refused
// and returns false; the caller then changes nothing.
bool RoomForEdit(int64_t extraBytes, int64_t extraLines);
