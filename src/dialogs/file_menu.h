// The file menu (New, Open, Save, Save as, Exit), the system's Open and
// Save dialogs behind it, F2 (back to the previous file) and Ctrl+F2 (the
// change log beside the program).
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void OpenFileMenuKey(uint32_t event);
void PreviousFileKey(uint32_t event);
void ChangeLogKey(uint32_t event);
// Ctrl+S: the menu's Save (Save as when the document has no name or is not
// the whole file of its name).
void SaveKey(uint32_t event);
// Ctrl+O: the menu's Open.
void OpenKey(uint32_t event);

// The KeyHandler of EditorMode 2, the open file menu.
void FileMenuKeys();

// The system dialogs: the chosen full name, or nullptr when cancelled.
const char* OpenFileDialog();
const char* SaveFileDialog();

// Loads CurrentFileName as the file now edited: the Highlight goes, the
// Cursor comes inside the new text and the title names the file. False
// when the file could not be opened (nothing changed).
bool OpenCurrentFile();
// The same, and the Cursor and the view go where the file was left.
bool OpenCurrentFileWhereLeft();
// Remembers the current folder as the one the dialogs start in (start-up).
void RecordStartFolder();
// The menu's Exit was chosen: the main loop ends and shutdown follows.
bool ExitRequested();

void ResetFileMenu();

// Loads the file at `path` (made absolute) as Open does: the file left
// becomes the previous one and keeps its place; the new one opens where it
// was left. False when it could not be opened: nothing changed, the status
// line says so.
bool SwitchToFile(const char* path);
// Keeps the place of the file now edited in the places file (it becomes the
// newest entry).
void KeepCurrentPlace();
// The same, and the places file is written: at a save and at exit.
void KeepPlacesAtExit();
// The KeyHandler of the menu's Recent files: a chosen file is loaded as
// Open loads it (a missing one leaves the document as it was and says so).
void RecentFilesKeys();
