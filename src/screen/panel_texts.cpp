#include "screen/panel_texts.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/front_end.h"
#include "screen/panel.h"
#include "screen/panel_composer.h"

const char VersionText[] = YOZ_VERSION " (x64)";
// The moment this file was compiled, e.g. "Apr 15 2025 00:12:34". The build
// recompiles it whenever any source of the program changes.
const char BuildTime[] = __DATE__ " " __TIME__;

// Writes text and pads it with spaces to `width` cells.
static std::string Padded(const char* text, size_t width) {
  std::string padded = text;
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

// A framed panel of one text per row, each after one space.
static void ComposeFramedRows(char* out, int32_t interior, const std::string* rows, size_t count) {
  PanelComposer panel(interior);
  panel.Top();
  for (size_t i = 0; i < count; i++) panel.Row(" " + rows[i]);
  panel.Bottom();
  memcpy(out, panel.Text(), static_cast<size_t>(panel.Length()) + 1);
}

// ============================================================================
// The quick help (F1)
// ============================================================================

// The last row names the folder of the recovery copies, its start cut off
// when it is too long for the row.
static std::string RecoveryFolderRow(size_t width) {
  static constexpr char Label[] = "Recovery .. ";
  char folder[600];
  std::string text = Label;
  if (PlatformSettingsFolder(folder, sizeof folder) && folder[0]) {
    std::string path = std::string(folder) + "recovery" + folder[strlen(folder) - 1];
    size_t room = width - text.size();
    if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
    text += path;
  } else {
    text += "(no settings folder: no copies are kept)";
  }
  return text;
}

// The title, a blank row, the entries' rows, a blank row and the recovery
// folder.
void ComposeQuickHelp(char* out, const QuickHelpEntry* entries, int32_t count) {
  const char* cells[QuickHelpMaxRows][2] = {};
  int32_t body = 0;
  for (int32_t i = 0; i < count; i++) {
    const QuickHelpEntry& entry = entries[i];
    if (!entry.Text || entry.Row >= QuickHelpMaxRows || entry.Column > 1) continue;
    cells[entry.Row][entry.Column] = entry.Text;
    body = std::max(body, entry.Row + 1);
  }
  std::string rows[QuickHelpMaxRows + 4] = {"Yoz quick help", ""};
  size_t used = 2;
  for (int32_t row = 0; row < body; row++) {
    const char *left = cells[row][0], *right = cells[row][1];
    rows[used++] = Padded(left ? left : "", HelpLeftWidth) + (right ? right : "");
  }
  rows[used++] = "";
  rows[used++] = RecoveryFolderRow(HelpLeftWidth + HelpRightWidth);
  ComposeFramedRows(out, 1 + HelpLeftWidth + HelpRightWidth, rows, used);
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
  std::string rows[std::size(AboutRows)];
  for (size_t i = 0; i < std::size(AboutRows); i++) rows[i] = AboutRows[i];
  ComposeFramedRows(out, AboutInterior, rows, std::size(rows));
}

// The values stand in one column after their labels; a value too long for
// its row is cut at the frame.
constexpr int32_t VersionInterior = 42, VersionValueColumn = 20;

void ComposeVersionDetails(char* out) {
  const std::string rows[] = {
      "Version details",
      "",
      Padded("Yoz version .......", VersionValueColumn) + VersionText,
      "",
      Padded("Build timestamp ...", VersionValueColumn) + BuildTime,
  };
  ComposeFramedRows(out, VersionInterior, rows, std::size(rows));
}
