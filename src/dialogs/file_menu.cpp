#include "dialogs/file_menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/file_places.h"
#include "dialogs/recent_files.h"
#include "document/edit.h"
#include "document/file_io.h"
#include "document/recovery.h"
#include "document/status_message.h"
#include "document/text_format.h"
#include "document/text_store.h"
#include "document/title.h"
#include "editing/cursor.h"
#include "input/input.h"
#include "platform/front_end.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screen/panel.h"
#include "screen/panel_composer.h"
#include "screen/refusal_boxes.h"
#include "screen/viewport.h"

// ============================================================ View state

// What belongs to the file being edited besides its text: where the
// Cursor, the view and a held pointer stood.
struct ViewState {
  TextPosition CursorAt;
  SubCell Origin;
  SubCell Pointer;
};

constexpr ViewState StartView = {{0, 0}, {0, 0}, NoDocPointer};

struct FileMenuValues {
  // The previous file's view, swapped in by F2; all zero at start-up.
  ViewState PreviousView{};
  // The dialogs' file buffer: the proposed name going in, the chosen one out.
  char DialogFile[FileNameBytes] = {};
  // The current folder at start-up, with a trailing separator (or empty):
  // where the dialogs start.
  char StartFolder[FileNameBytes] = {};
  bool ExitRequested = false;
};
static FileMenuValues FileMenu;

static ViewState CurrentView() { return {Cursor, ViewOrigin, DocPointer}; }

static void SetCurrentView(const ViewState& view) {
  RestoreCursor(view.CursorAt);
  RestoreView(view.Origin, view.Pointer);
}

// Everything a file switch changes before its load, so that a load that
// cannot open its file leaves the editor exactly as it was.
struct FileSwitchUndo {
  char Current[FileNameBytes];
  char Previous[FileNameBytes];
  ViewState View, SavedView;
  FileValues Loaded;
};

// ============================================================ Places

static FilePlace CurrentPlace() { return {Cursor.Line, Cursor.Column, static_cast<int32_t>(ViewOrigin.Line / 256)}; }

void KeepCurrentPlace() {
  if (CurrentFileName[0]) KeepPlace(CurrentFileName, CurrentPlace());
}

// The Cursor and the view where the file was left, when it was kept.
static void GoToKeptPlace() {
  FilePlace place;
  if (!FindPlace(CurrentFileName, &place)) return;
  PutCursor(place.Line, place.Column);
  int32_t top = place.ViewLine < LineCount ? place.ViewLine : LineCount - 1;
  PutView({0, int64_t{top} * 256});
}

void KeepPlacesAtExit() {
  KeepCurrentPlace();
  WritePlaces();
}

static void RememberFiles(FileSwitchUndo* undo) {
  // The file left keeps its place, whether or not the switch succeeds.
  KeepCurrentPlace();
  memcpy(undo->Current, CurrentFileName, FileNameBytes);
  memcpy(undo->Previous, PreviousFileName, FileNameBytes);
  undo->View = CurrentView();
  undo->SavedView = FileMenu.PreviousView;
  undo->Loaded = DocumentFile;
}

static void RestoreFiles(const FileSwitchUndo& undo) {
  memcpy(CurrentFileName, undo.Current, FileNameBytes);
  memcpy(PreviousFileName, undo.Previous, FileNameBytes);
  SetCurrentView(undo.View);
  FileMenu.PreviousView = undo.SavedView;
  DocumentFile = undo.Loaded;
}

// Loads CurrentFileName over the document named `leaving`: once the file is
// open, the text it replaces gets its recovery copy.
static bool LoadCurrentFile(const char* leaving, bool keptPlace) {
  FILE* file = OpenDocumentFile(CurrentFileName);
  if (!file && PlatformIsFolder(CurrentFileName)) {
    char text[FileNameBytes + 32];
    snprintf(text, sizeof text, "%s is a folder", CurrentFileName);
    PlatformMessageBox(text, "Yoz", true);
    return false;
  }
  if (file) KeepRecoveryCopy(leaving);
  LoadResult result = file ? LoadOpenedDocument(file, CurrentFileName) : LoadResult::NotOpened;
  ShowRefusals();
  // A document that is not the whole file may not be saved over it.
  KeepLoadOutcome(result, CurrentFileName);
  if (result == LoadResult::NotOpened) return false;
  // The old Highlight would point into lines that may be gone.
  ClearHighlight();
  ClampCursorToDocument();
  if (result != LoadResult::TooManyLines) UpdateTitle(false);
  if (keptPlace) GoToKeptPlace();
  KeepCurrentPlace();
  WritePlaces();
  return true;
}

bool OpenCurrentFile() { return LoadCurrentFile("", false); }

bool OpenCurrentFileWhereLeft() { return LoadCurrentFile("", true); }

// Loads CurrentFileName; when the file cannot be opened, everything the
// switch changed goes back, so the document keeps the name it came from.
static bool LoadOrUndo(const FileSwitchUndo& undo, bool keptPlace = true) {
  if (LoadCurrentFile(undo.Current, keptPlace)) return true;
  std::string message = std::string("Could not open ") + NamePartOf(CurrentFileName);
  RestoreFiles(undo);
  ShowStatusMessage(message);
  return false;
}

// ============================================================ File names

static void FileNameTooLong() { PlatformMessageBox("ERROR: File name is too long!", "Yoz", true); }

// Makes `name` absolute into `out` (FileNameBytes); false, with a message,
// when the full name does not fit.
static bool AbsoluteName(const char* name, char* out) {
  if (PlatformFullPath(name, out, FileNameBytes)) return true;
  FileNameTooLong();
  return false;
}

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

static char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// File names compare without regard to case, as the file system does.
static bool SameFileName(const char* a, const char* b) {
  for (; *a && FoldCase(*a) == FoldCase(*b); a++, b++) {
  }
  return FoldCase(*a) == FoldCase(*b);
}

// Makes the folder (drive and path) of `path` the current folder.
static void EnterFolderOf(const char* path) {
  char folder[FileNameBytes];
  size_t end = 0;
  for (size_t i = 0; path[i]; i++)
    if (IsSeparator(path[i])) end = i + 1;
  if (end == 0) return;
  memcpy(folder, path, end);
  folder[end] = 0;
  PlatformSetCurrentFolder(folder);
}

// ============================================================ Dialogs

void RecordStartFolder() {
  char* start = FileMenu.StartFolder;
  start[0] = 0;
  char folder[FileNameBytes];
  if (!PlatformCurrentFolder(folder, sizeof folder) || !folder[0]) return;
  size_t length = strlen(folder);
  bool hasSeparator = folder[length - 1] == '\\' || folder[length - 1] == '/';
  if (length + (hasSeparator ? 0 : 1) > FileNameBytes - 1) return;
  memcpy(start, folder, length);
  if (!hasSeparator) start[length++] = '\\';
  start[length] = 0;
}

// Proposes the current file's name, with backslashes where the system does
// not take the slash as a separator.
static void FillDialogFile() {
  memcpy(FileMenu.DialogFile, CurrentFileName, FileNameBytes);
  if (IsFolderSeparator('/')) return;
  for (char* p = FileMenu.DialogFile; *p; p++)
    if (*p == '/') *p = '\\';
}

// Runs one system dialog; the click that closes it must not count as a
// button held in the editor.
static const char* RunDialog(bool (*dialog)(char*, const char*)) {
  FillDialogFile();
  ShowSystemPointer();
  bool chosen = dialog(FileMenu.DialogFile, FileMenu.StartFolder);
  InputForgetButtons();
  return chosen ? FileMenu.DialogFile : nullptr;
}

const char* OpenFileDialog() { return RunDialog(PlatformOpenFileDialog); }
const char* SaveFileDialog() { return RunDialog(PlatformSaveFileDialog); }

// ============================================================ Menu entries

static void NewEntry() {
  KeepCurrentPlace();
  WritePlaces();
  KeepRecoveryCopy(CurrentFileName);
  CurrentFileName[0] = 0;
  DocumentFile = {};
  SaveFormat.LineEndMode = PlatformNewLinesCrLf();
  TextFormat.Encoding = TextFormat.DefaultEncoding;
  UpdateTitle(false);
  StartEmptyDocument();
  // The old Highlight would point into lines that are gone.
  ClearHighlight();
  PutView({0, 0});
  PutCursor(0, 0);
  ClosePanel();
}

bool SwitchToFile(const char* path) {
  char name[FileNameBytes];
  if (!AbsoluteName(path, name)) return false;
  FileSwitchUndo undo;
  RememberFiles(&undo);
  if (!SameFileName(name, CurrentFileName)) {
    memcpy(PreviousFileName, CurrentFileName, FileNameBytes);
    FileMenu.PreviousView = CurrentView();
    SetCurrentView(StartView);
  }
  memcpy(CurrentFileName, name, FileNameBytes);
  return LoadOrUndo(undo);
}

static void OpenEntry() {
  const char* chosen = OpenFileDialog();
  if (chosen) SwitchToFile(chosen);
  ClosePanel();
}

static void RecentEntry() { OpenRecentFiles(); }

void RecentFilesKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event)) {
    RecentKeyOutcome outcome = RecentFilesKey(event);
    if (!outcome.Closed) continue;
    // The list is gone: the keys after this one are normal editing's.
    if (!outcome.Chosen.empty()) SwitchToFile(outcome.Chosen.c_str());
    return;
  }
}

void OpenKey(uint32_t) { OpenEntry(); }

// Whether `name` may be written: replacing the file that the document holds
// only in part takes an explicit Yes to a question that says what is lost.
static bool MayReplace(const char* name) {
  char question[QuestionBytes];
  return !ReplacesPartialFile(name, question) || PlatformAskYesNo(question, "Yoz");
}

static void SaveAsEntry() {
  const char* chosen = SaveFileDialog();
  char name[FileNameBytes];
  // Not saved under the new name: the document keeps the one it had.
  bool saved = chosen && AbsoluteName(chosen, name) && MayReplace(name) && SaveDocument(name);
  ShowRefusals();
  if (!chosen) ShowStatusMessage("Not saved");  // the dialog was cancelled
  if (saved) {
    memcpy(CurrentFileName, name, FileNameBytes);
    UpdateTitle(false);
    KeepPlacesAtExit();
  }
  ClosePanel();
}

// Save as stands in when there is no name, and when the document is not the
// whole file of its name: only the user's choice writes over that file.
static void SaveEntry() {
  if (!CurrentFileName[0] || !DocumentFile.Whole) {
    SaveAsEntry();
    return;
  }
  bool saved = SaveCurrentFile();
  ShowRefusals();
  if (saved) KeepPlacesAtExit();
  ClosePanel();
}

void SaveKey(uint32_t) { SaveEntry(); }

// Closes the window and leaves the main loop at once: shutdown follows.
static void ExitEntry() {
  PlatformPostClose();
  FileMenu.ExitRequested = true;
}

bool ExitRequested() { return FileMenu.ExitRequested; }

// ============================================================ The menu

struct MenuEntry {
  uint8_t Code;
  void (*Run)();
};

// The menu's keys by key code, whatever the modifiers.
static constexpr MenuEntry MenuEntries[] = {
    {Key::N, NewEntry},    {Key::O, OpenEntry}, {Key::R, RecentEntry}, {Key::S, SaveEntry},
    {Key::A, SaveAsEntry}, {Key::X, ExitEntry}, {Key::Esc, ClosePanel},
};

// The menu panel: 9 rows of 18 cells; \r marks the hot letter after it.
void OpenFileMenuKey(uint32_t) {
  PanelComposer menu(14);
  menu.Top();
  for (const char* entry : {"\rNew", "\rOpen", "\rRecent files", "\rSave", "Save \ras", "E\rxit", "\rE\rS\rC-cancel"})
    menu.Row(std::string(" ") + entry);
  menu.Bottom();
  ShowPanel(menu.Text(), EditorMode::FileMenu);
}

void FileMenuKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event)) {
    int code = KeyCodeOf(event);
    for (const MenuEntry& entry : MenuEntries) {
      if (entry.Code != code) continue;
      // The menu is gone: the keys after this one are normal editing's.
      entry.Run();
      return;
    }
  }
}

// ============================================================ F2, Ctrl+F2

// "Reloaded NAME"; a message this key already gave (the recovery copy of
// the text left) is kept behind it.
static void SayReloaded() {
  std::string message = std::string("Reloaded ") + NamePartOf(CurrentFileName);
  if (!StatusMessage().empty()) message += "; " + std::string(StatusMessage());
  ShowStatusMessage(message);
}

void PreviousFileKey(uint32_t) {
  if (!PreviousFileName[0]) return;
  FileSwitchUndo undo;
  RememberFiles(&undo);
  char folder[FileNameBytes];
  bool haveFolder = PlatformCurrentFolder(folder, sizeof folder);
  memcpy(CurrentFileName, undo.Previous, FileNameBytes);
  memcpy(PreviousFileName, undo.Current, FileNameBytes);
  SetCurrentView(undo.SavedView);
  FileMenu.PreviousView = undo.View;
  EnterFolderOf(CurrentFileName);
  if (!LoadOrUndo(undo, false)) {
    if (haveFolder) PlatformSetCurrentFolder(folder);
    return;
  }
  SayReloaded();
}

void ChangeLogKey(uint32_t) {
  char name[FileNameBytes];
  static constexpr char LogName[] = "changelog.txt";
  if (!PlatformProgramFolder(name, sizeof name - (sizeof LogName - 1))) {
    FileNameTooLong();
    return;
  }
  strcat(name, LogName);
  char full[FileNameBytes];
  if (!AbsoluteName(name, full)) return;
  FileSwitchUndo undo;
  RememberFiles(&undo);
  memcpy(CurrentFileName, full, FileNameBytes);
  LoadOrUndo(undo);
}

void ResetFileMenu() { FileMenu = {}; }
