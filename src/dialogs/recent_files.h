// The file menu's Recent files: a boxed list of the files loaded last,
// newest first. Enter loads the picked one, Delete removes its row, Esc
// closes. OpenRecentFiles (file_menu.h) shows it.
#pragma once

// The KeyHandler of EditorMode::RecentFiles.
void RecentFilesKeys();

void ResetRecentFiles();
