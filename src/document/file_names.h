// The names of the file being edited and of the one before it (F2).
#pragma once

constexpr int FileNameBytes = 260;
// UTF-8 full paths; empty for none.
extern char CurrentFileName[FileNameBytes];
extern char PreviousFileName[FileNameBytes];
