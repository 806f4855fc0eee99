#include "screen/panel_texts.h"

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "screen/panel.h"

const char VersionText[] = YOZ_VERSION " (x64)";
// The moment this file was compiled, e.g. "Apr 15 2025 00:12:34". The build
// recompiles it whenever any source of the program changes.
const char BuildTime[] = __DATE__ " " __TIME__;

// CP437 frame characters.
constexpr char Horizontal = '\xCD';   // double horizontal line
constexpr char Vertical = '\xBA';     // double vertical line
constexpr char TopLeft = '\xC9', TopRight = '\xBB', BottomLeft = '\xC8', BottomRight = '\xBC';

// ============================================================================
// Composing framed panels
// ============================================================================

// A panel text being written into a buffer of PanelBufferBytes.
struct PanelWriter {
  char* Out;
  int32_t Length;
};

static void Put(PanelWriter& w, char c) {
  if (w.Length < PanelBufferBytes - 1) w.Out[w.Length++] = c;
  w.Out[w.Length] = 0;
}

static void PutRepeated(PanelWriter& w, char c, int32_t count) {
  for (int32_t i = 0; i < count; i++) Put(w, c);
}

// Writes text and pads it with spaces to `width` cells.
static void PutPadded(PanelWriter& w, const char* text, int32_t width) {
  int32_t length = static_cast<int32_t>(strlen(text));
  for (int32_t i = 0; i < length; i++) Put(w, text[i]);
  PutRepeated(w, ' ', width - length);
}

// A top or bottom edge: " ╔═…═╗ " with `interior` cells between corners.
static void PutEdge(PanelWriter& w, char left, char right, int32_t interior) {
  Put(w, ' ');
  Put(w, left);
  PutRepeated(w, Horizontal, interior);
  Put(w, right);
  Put(w, ' ');
  Put(w, '\n');
}

static void OpenRow(PanelWriter& w) {
  Put(w, ' ');
  Put(w, Vertical);
  Put(w, ' ');
}

static void CloseRow(PanelWriter& w) {
  Put(w, Vertical);
  Put(w, ' ');
  Put(w, '\n');
}

// A framed panel of one text per row, each after one space and padded to
// fill `interior` cells.
static void PutFramedRows(PanelWriter& w, int32_t interior, const char* const* rows, int32_t count) {
  PutEdge(w, TopLeft, TopRight, interior);
  for (int32_t i = 0; i < count; i++) {
    OpenRow(w);
    PutPadded(w, rows[i], interior - 1);
    CloseRow(w);
  }
  PutEdge(w, BottomLeft, BottomRight, interior);
}

// ============================================================================
// The quick help (F1)
// ============================================================================

struct HelpRow {
  const char* Left;   // padded to 40 cells
  const char* Right;  // padded to 58 cells
};

constexpr int32_t HelpLeftWidth = 40, HelpRightWidth = 58;
constexpr HelpRow QuickHelpRows[] = {
    {"Yoz quick help", ""},
    {"", ""},
    {"Ctrl+F1 ... About Yoz", "Alt+F ........... File dialog"},
    {"Ctrl+F2 ... Open changelog.txt", "Alt+S ........... Search dialog"},
    {"Ctrl+F3 ... Version details", "Shift+Tab ....... Move highlighted text left"},
    {"F1 ........ Quick help", "Tab ............. Move highlighted text right"},
    {"F2 ........ Load previous file", "Alt+[ ........... Move highlighted text left; if (space)"},
    {"F3 ........ Find next", "Alt+] ........... Move highlighted text right"},
    {"Alt+F3 .... Find previous", "Alt+J ........... Toggle show line length"},
    {"F4 ........ Minimize window", "Alt+K ........... Toggle spooky"},
    {"F5 ........ Save and compile", "Alt+L ........... Line draw dialog"},
    {"F9 ........ Toggle CRLF/LF", "F12 ............. Toggle show FPS"},
    {"F10 ....... Toggle TAB/SPACE", "Ctrl+C .......... Copy (clipboard)"},
    {"Ctrl+Y .... Delete line", "Ctrl+V .......... Paste (clipboard)"},
    {"Alt+G ..... Goto line", "Ctrl+INS ........ Copy (internal buffer)"},
    {"Ctrl+= .... Evaluate highlighted text", "Shift+INS ....... Paste (internal buffer)"},
    {"RClick .... Smooth scrolling", "Alt+[3 keypad #]  Enter ASCII character"},
    {"", ""},
    {"Ctrl+Z .... Undo", "Ctrl+Shift+Z .... Redo"},
    {"Ctrl+S .... Save", "Delete .......... Cut highlighted text (internal buffer)"},
    {"F7 ........ Show the build output again", "LDrag + RClick .. Column block (right click during a drag)"},
    {"F8 ........ Next build message", "Shift+F8 ........ Previous build message"},
    {"Esc ....... Stop a running build", ""},
    {"", ""},
};

// The last row names the folder of the recovery copies, its start cut off
// when it is too long for the row.
static void PutRecoveryFolderRow(PanelWriter& w, int32_t width) {
  static constexpr char Label[] = "Recovery .. ";
  char folder[600];
  std::string text = Label;
  if (PlatformSettingsFolder(folder, sizeof folder) && folder[0]) {
    std::string path = std::string(folder) + "recovery" + folder[strlen(folder) - 1];
    size_t room = static_cast<size_t>(width) - text.size();
    if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
    text += path;
  } else {
    text += "(no settings folder: no copies are kept)";
  }
  OpenRow(w);
  PutPadded(w, text.c_str(), width);
  CloseRow(w);
}

void ComposeQuickHelp(char* out) {
  PanelWriter w{out, 0};
  out[0] = 0;
  constexpr int32_t interior = 1 + HelpLeftWidth + HelpRightWidth;
  PutEdge(w, TopLeft, TopRight, interior);
  for (const HelpRow& row : QuickHelpRows) {
    OpenRow(w);
    PutPadded(w, row.Left, HelpLeftWidth);
    PutPadded(w, row.Right, HelpRightWidth);
    CloseRow(w);
  }
  PutRecoveryFolderRow(w, HelpLeftWidth + HelpRightWidth);
  PutEdge(w, BottomLeft, BottomRight, interior);
}

// ============================================================================
// About (Ctrl+F1) and version details (Ctrl+F3)
// ============================================================================

constexpr int32_t AboutInterior = 46;
constexpr const char* AboutRows[] = {
    "Yoz - Your Own Zippy text editor",
    "",
    "Yoz ................... by the Yoz developers",
    "Source code ........... in the Yoz repository",
    "",
    "Terminus Font ......... by D. Toshkov Zhekov",
    "SIL OFL 1.1 ... terminus-font.sourceforge.net",
    "",
    "Expression evaluator .. Yoz's own",
    "Its language .......... EEL2 expressions",
};

void ComposeAbout(char* out) {
  PanelWriter w{out, 0};
  out[0] = 0;
  PutFramedRows(w, AboutInterior, AboutRows, sizeof AboutRows / sizeof AboutRows[0]);
}

constexpr int32_t VersionInterior = 42, VersionValueColumn = 23;
constexpr const char* VersionRows[] = {
    "Version details", "", "Yoz version .......", "", "Build timestamp ...",
};

// Writes text over row `row` of a composed panel from cell `column` on,
// without its terminator.
static void Overwrite(char* panel, int32_t row, int32_t column, const char* text) {
  constexpr int32_t rowBytes = 2 + VersionInterior + 2 + 1;
  size_t length = strlen(text);
  size_t room = static_cast<size_t>(rowBytes - 3 - column);  // up to the frame
  memcpy(panel + row * rowBytes + column, text, length < room ? length : room);
}

void ComposeVersionDetails(char* out) {
  PanelWriter w{out, 0};
  out[0] = 0;
  PutFramedRows(w, VersionInterior, VersionRows, sizeof VersionRows / sizeof VersionRows[0]);
  Overwrite(out, 3, VersionValueColumn, VersionText);
  Overwrite(out, 5, VersionValueColumn, BuildTime);
}
