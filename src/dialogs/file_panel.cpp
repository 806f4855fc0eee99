#include "dialogs/file_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/panel_rows.h"
#include "document/file_names.h"
#include "input/input.h"
#include "platform/cp437_unicode.h"
#include "platform/front_end.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screen/canvas.h"
#include "screen/panel.h"

struct FolderEntry {
  std::string Name;  // UTF-8
  bool Folder;
};

struct FilePanelValues {
  bool Save = false;
  bool Done = false, Chosen = false;
  std::u32string Name;  // the field's text
  size_t Caret = 0;     // in characters
  size_t FieldStart = 0;  // the first character the field shows
  std::string ListedFolder;
  bool Listed = false, ListFailed = false;
  std::vector<FolderEntry> All;       // the listed folder's entries, `..` first
  std::vector<FolderEntry> Matching;  // those the typed name begins
  int32_t Selected = -1;              // the entry with the focus; -1: the field
  int32_t Top = 0;                    // the first entry shown
  std::string Choice;
};
static FilePanelValues FilePanel;

// ============================================================ Names

static char Separator() { return IsFolderSeparator('/') ? '/' : '\\'; }

// Where the name's folder part ends: after its last separator.
static size_t FolderEnd(const std::string& name) { return FolderPartLength(name.c_str()); }

static std::string NameText() { return EncodeUtf8(FilePanel.Name); }
static std::string FolderPart() {
  std::string name = NameText();
  return name.substr(0, FolderEnd(name));
}
static std::string TypedPart() {
  std::string name = NameText();
  return name.substr(FolderEnd(name));
}

static void SetName(const std::string& utf8) {
  FilePanel.Name = DecodeUtf8(utf8);
  FilePanel.Caret = FilePanel.Name.size();
  FilePanel.Selected = -1;
}

// A folder's own folder: "/a/b/" gives "/a/"; a root stays itself. A
// relative folder is made absolute first.
static std::string ParentOf(const std::string& folder) {
  char full[4096];
  std::string path = folder.empty() ? "." : folder;
  if (!PlatformFullPath(path.c_str(), full, sizeof full)) return folder;
  std::string text = full;
  while (text.size() > 1 && IsFolderSeparator(text.back())) text.pop_back();
  if (text.size() >= 2 && text[text.size() - 1] == '.' && IsFolderSeparator(text[text.size() - 2])) text.resize(text.size() - 2);
  size_t end = FolderEnd(text);
  return end ? text.substr(0, end) : text + Separator();
}

static bool IsRoot(const std::string& folder) {
  if (folder.size() == 1 && IsFolderSeparator(folder[0])) return true;
  return folder.size() == 3 && folder[1] == ':' && IsFolderSeparator(folder[2]);
}

// ============================================================ The entries

static void AddEntry(const char* name, bool folder, void* context) {
  static_cast<std::vector<FolderEntry>*>(context)->push_back({name, folder});
}

// A name's byte for ordering: ASCII letters without their case, and the
// bytes of other letters (UTF-8, from 0x80) after every ASCII one.
static uint8_t FoldCase(char c) {
  uint8_t b = static_cast<uint8_t>(c);
  return b >= 'A' && b <= 'Z' ? static_cast<uint8_t>(b - 'A' + 'a') : b;
}

// Folders before files, each in name order without regard to case.
static bool ListedBefore(const FolderEntry& a, const FolderEntry& b) {
  if (a.Folder != b.Folder) return a.Folder;
  size_t n = std::min(a.Name.size(), b.Name.size());
  for (size_t i = 0; i < n; i++)
    if (FoldCase(a.Name[i]) != FoldCase(b.Name[i])) return FoldCase(a.Name[i]) < FoldCase(b.Name[i]);
  return a.Name.size() != b.Name.size() ? a.Name.size() < b.Name.size() : a.Name < b.Name;
}

static void ListFolder(const std::string& folder) {
  FilePanel.ListedFolder = folder;
  FilePanel.Listed = true;
  FilePanel.All.clear();
  FilePanel.ListFailed = !PlatformListEntries(folder.c_str(), AddEntry, &FilePanel.All);
  std::sort(FilePanel.All.begin(), FilePanel.All.end(), ListedBefore);
  if (!FilePanel.ListFailed && !IsRoot(folder)) FilePanel.All.insert(FilePanel.All.begin(), {"..", true});
}

// Whether the typed part of the name begins `entry`. Hidden entries (a dot
// first) show only when the typed part begins with a dot; `..` shows until
// something else is typed.
static bool Matches(const FolderEntry& entry, const std::string& typed) {
  if (entry.Name.compare(0, typed.size(), typed) != 0 || entry.Name.size() < typed.size()) return false;
  if (entry.Name == "..") return true;
  return entry.Name[0] != '.' || (!typed.empty() && typed[0] == '.');
}

// Lists the folder the name is in (again when it changed) and keeps the
// entries the typed part begins.
static void Refresh() {
  std::string folder = FolderPart();
  if (!FilePanel.Listed || folder != FilePanel.ListedFolder) ListFolder(folder);
  std::string typed = TypedPart();
  FilePanel.Matching.clear();
  for (const FolderEntry& entry : FilePanel.All)
    if (Matches(entry, typed)) FilePanel.Matching.push_back(entry);
  int32_t count = static_cast<int32_t>(FilePanel.Matching.size());
  FilePanel.Selected = std::min(FilePanel.Selected, count - 1);
}

// ============================================================ Composing

struct PanelShape {
  int32_t Interior, ListRows;
};

// As wide as the window allows up to 76 cells, never under 40; up to 12
// entries, fewer in a low window.
static PanelShape ShapeForWindow() {
  int32_t columns = Input.ClientWidth / CellWidth, rows = Input.ClientHeight / CellHeight;
  return {std::clamp(columns - 4, 40, 76), std::clamp(rows - 10, 3, 12)};
}

// Keeps the caret inside the field's cells and the picked entry inside the
// list's rows.
static void ScrollIntoView(const PanelShape& shape, size_t fieldCells) {
  FilePanelValues& p = FilePanel;
  if (p.Caret < p.FieldStart) p.FieldStart = p.Caret;
  if (p.Caret >= p.FieldStart + fieldCells) p.FieldStart = p.Caret - fieldCells + 1;
  int32_t count = static_cast<int32_t>(p.Matching.size());
  if (p.Selected >= 0 && p.Selected < p.Top) p.Top = p.Selected;
  if (p.Selected >= p.Top + shape.ListRows) p.Top = p.Selected - shape.ListRows + 1;
  p.Top = std::max(0, std::min(p.Top, count - shape.ListRows));
}

static std::string EntryCells(const FolderEntry& entry) {
  std::string cells = ShownText(entry.Name);
  if (entry.Folder) cells += Separator();
  return cells;
}

static void Compose() {
  FilePanelValues& p = FilePanel;
  PanelShape shape = ShapeForWindow();
  const size_t fieldCells = static_cast<size_t>(shape.Interior - 2);
  ScrollIntoView(shape, fieldCells);
  PanelComposer panel(shape.Interior);
  panel.Top();
  RowAfterSpace(panel, p.Save ? "Save file..." : "Open file...");
  panel.Rule();
  std::string field;
  for (size_t i = p.FieldStart; i < p.Name.size() && field.size() < fieldCells; i++)
    field += static_cast<char>(ShownAs(p.Name[i]));
  int32_t fieldStart = RowAfterSpace(panel, field);
  panel.Rule();
  int32_t count = static_cast<int32_t>(p.Matching.size());
  int32_t selectedStart = -1;
  for (int32_t row = 0; row < shape.ListRows; row++) {
    int32_t index = p.Top + row;
    std::string cells;
    if (index < count) cells.append(1, ' ').append(EntryCells(p.Matching[index]));
    else if (row == 0) cells = p.ListFailed ? " (this folder cannot be read)" : " (no matching names)";
    int32_t start = RowAfterSpace(panel, cells);
    if (index == p.Selected) selectedStart = start;
  }
  panel.Rule();
  std::string hint = "Enter-choose  Tab-complete  Esc-cancel";
  if (count > shape.ListRows) hint += "  (" + std::to_string(count) + " names)";
  RowAfterSpace(panel, hint);
  panel.Bottom();
  ShowPanel(panel.Text(), EditorMode::FilePanel);
  const int32_t interior = shape.Interior - 1;
  if (selectedStart >= 0) {
    // The picked entry has the focus: its row is lit, the field has no caret.
    Panel.FieldRange = {selectedStart, selectedStart + interior - 1};
  } else {
    Panel.FieldRange = {fieldStart, fieldStart + static_cast<int32_t>(fieldCells)};
    Panel.Caret = fieldStart + static_cast<int32_t>(p.Caret - p.FieldStart);
  }
}

void OpenFilePanel(bool save, const char* folder) {
  FilePanel = {};
  FilePanel.Save = save;
  SetName(folder);
  Refresh();
  Compose();
}

// ============================================================ Choosing

static void Say(const std::string& text) { PlatformMessageBox(text.c_str(), "Yoz", true); }

// Takes `path` as the choice, after the checks the dialog makes: Open wants
// a file that exists; Save as wants its folder, and asks before a file is
// replaced. A refused name stays in the field.
static void Choose(const std::string& path) {
  if (path.size() >= static_cast<size_t>(FileNameBytes)) return Say("ERROR: File name is too long!");
  if (!FilePanel.Save && !PlatformPathExists(path.c_str())) return Say("There is no file " + path + ".");
  if (FilePanel.Save) {
    std::string folder = path.substr(0, FolderEnd(path));
    if (!folder.empty() && !PlatformIsFolder(folder.c_str())) return Say("There is no folder " + folder + ".");
    std::string question = path + " already exists.\nDo you want to replace it?";
    if (PlatformPathExists(path.c_str()) && !PlatformAskYesNo(question.c_str(), "Yoz")) return;
  }
  FilePanel.Choice = path;
  FilePanel.Chosen = true;
  FilePanel.Done = true;
}

// Enter on the picked entry: `..` goes up, a folder is entered, a file is
// chosen.
static void EnterEntry(const FolderEntry& entry) {
  std::string folder = FolderPart();
  if (entry.Name == "..") return SetName(ParentOf(folder));
  if (entry.Folder) return SetName(folder + entry.Name + Separator());
  Choose(folder + entry.Name);
}

// Enter on the typed name: a folder is entered, anything else is chosen.
static void EnterName() {
  std::string name = NameText(), typed = TypedPart();
  if (name.empty()) return;
  if (typed == "..") return SetName(ParentOf(FolderPart()));
  if (typed.empty()) {
    if (!PlatformIsFolder(name.c_str())) Say("There is no folder " + name + ".");
    return;
  }
  if (PlatformIsFolder(name.c_str())) return SetName(name + Separator());
  Choose(name);
}

// The length of `text` without a character cut short at its end.
static size_t WholeCharacters(const std::string& text) {
  size_t last = text.size();
  while (last > 0 && text.size() - last < 4 && (static_cast<uint8_t>(text[last - 1]) & 0xC0) == 0x80) last--;
  if (last == 0) return text.size();
  uint8_t lead = static_cast<uint8_t>(text[last - 1]);
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return text.size() - (last - 1) < length ? last - 1 : text.size();
}

// Tab: the picked entry goes into the field; else the typed part grows to
// what all matching names share, and a folder that alone matches is entered.
static void Complete() {
  FilePanelValues& p = FilePanel;
  std::string folder = FolderPart();
  if (p.Selected >= 0) {
    const FolderEntry& entry = p.Matching[p.Selected];
    if (entry.Name == "..") return SetName(ParentOf(folder));
    return SetName(folder + entry.Name + (entry.Folder ? std::string(1, Separator()) : ""));
  }
  const FolderEntry* only = nullptr;
  std::string shared;
  int32_t count = 0;
  for (const FolderEntry& entry : p.Matching) {
    if (entry.Name == "..") continue;
    shared = count++ == 0 ? entry.Name : shared.substr(0, std::mismatch(shared.begin(), shared.end(), entry.Name.begin(), entry.Name.end()).first - shared.begin());
    only = &entry;
  }
  if (count == 0) return;
  if (count == 1 && only->Folder) shared += Separator();
  if (count > 1) shared.resize(WholeCharacters(shared));
  SetName(folder + shared);
}

// ============================================================ Keys

static void MoveSelection(int32_t by) {
  int32_t count = static_cast<int32_t>(FilePanel.Matching.size());
  int32_t to = FilePanel.Selected + by;
  // Above the list's first entry the focus is back in the field.
  FilePanel.Selected = std::clamp(to, -1, count - 1);
}

// The typed character: the system's Unicode one when it gave one (a name
// keeps every character), else the one its CP437 byte shows.
static void TypeIntoName(uint8_t c) {
  char32_t code = TakenCharacter() ? TakenCharacter() : Cp437ToUnicode[c];
  FilePanel.Name.insert(FilePanel.Caret++, 1, code);
  FilePanel.Selected = -1;
}

// One key; false when the panel is done (the keys behind it wait).
static bool FilePanelKey(uint32_t event) {
  FilePanelValues& p = FilePanel;
  const int code = KeyCodeOf(event);
  const uint8_t c = CharOf(event);
  const int32_t page = ShapeForWindow().ListRows;
  if (code == Key::Esc) {
    p.Done = true;
  } else if (code == Key::Enter || code == Key::KeypadEnter) {
    if (p.Selected >= 0) EnterEntry(p.Matching[p.Selected]);
    else EnterName();
  } else if (code == Key::Tab) {
    Complete();
  } else if (code == Key::Up || code == Key::Down || code == Key::PageUp || code == Key::PageDown) {
    int32_t step = code == Key::Up ? -1 : code == Key::Down ? 1 : code == Key::PageUp ? -page : page;
    MoveSelection(step);
  } else if (code == Key::Left) {
    if (p.Caret > 0) p.Caret--;
    p.Selected = -1;
  } else if (code == Key::Right) {
    if (p.Caret < p.Name.size()) p.Caret++;
    p.Selected = -1;
  } else if (code == Key::Home) {
    p.Caret = 0;
    p.Selected = -1;
  } else if (code == Key::End) {
    p.Caret = p.Name.size();
    p.Selected = -1;
  } else if (c == 8) {
    if (p.Caret > 0) p.Name.erase(--p.Caret, 1);
    p.Selected = -1;
  } else if (code == Key::Delete) {
    if (p.Caret < p.Name.size()) p.Name.erase(p.Caret, 1);
    p.Selected = -1;
  } else if ((c >= 32 || TakenCharacter() >= 32) && !(event & (CtrlMask | AltMask))) {
    TypeIntoName(c);
  }
  if (p.Done) return false;
  Refresh();
  Compose();
  return true;
}

void FilePanelKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event))
    if (!FilePanelKey(event)) return;
}

bool FilePanelDone() { return FilePanel.Done; }

const char* FilePanelChoice() { return FilePanel.Chosen ? FilePanel.Choice.c_str() : nullptr; }
