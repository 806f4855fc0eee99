#include "dialogs/recent_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/file_places.h"
#include "dialogs/panel_rows.h"
#include "document/status_message.h"
#include "input/input.h"
#include "platform/services.h"
#include "screen/canvas.h"
#include "screen/panel.h"

struct RecentFilesValues {
  std::vector<std::string> Names;  // full paths, UTF-8, newest first
  int32_t Selected = 0;
};
static RecentFilesValues Recent;

static constexpr char MissingMark[] = "  (missing)";

// As wide as the window allows, from 40 to 76 cells.
static int32_t Interior() { return std::clamp(Input.ClientWidth / CellWidth - 4, 40, 76); }

// A path's cells cut from the left, so that its name stays in sight.
static std::string RowCells(const std::string& path, size_t cells) {
  std::string shown = ShownText(path);
  if (!PlatformPathExists(path.c_str())) shown += MissingMark;
  if (shown.size() > cells) shown = "..." + shown.substr(shown.size() - (cells - 3));
  return shown;
}

static void Compose() {
  const int32_t interior = Interior();
  PanelComposer panel(interior);
  panel.Top();
  RowAfterSpace(panel, "Recent files");
  panel.Rule();
  int32_t selectedStart = -1;
  const size_t cells = static_cast<size_t>(interior - 2);
  for (size_t i = 0; i < Recent.Names.size(); i++) {
    int32_t start = RowAfterSpace(panel, RowCells(Recent.Names[i], cells));
    if (static_cast<int32_t>(i) == Recent.Selected) selectedStart = start;
  }
  if (Recent.Names.empty()) RowAfterSpace(panel, "(no files yet)");
  panel.Rule();
  RowAfterSpace(panel, "Enter-load  Delete-remove  Esc-cancel");
  panel.Bottom();
  ShowPanel(panel.Text(), EditorMode::RecentFiles);
  if (selectedStart >= 0) Panel.FieldRange = {selectedStart, selectedStart + interior - 2};
}

void OpenRecentFiles() {
  Recent = {};
  Recent.Names = RecentFiles();
  Compose();
}

static void RemoveSelected() {
  if (Recent.Names.empty()) return;
  ForgetPlace(Recent.Names[Recent.Selected].c_str());
  WritePlaces();
  Recent.Names = RecentFiles();
  Recent.Selected = std::min(Recent.Selected, static_cast<int32_t>(Recent.Names.size()) - 1);
  Recent.Selected = std::max(Recent.Selected, 0);
}

RecentKeyOutcome RecentFilesKey(uint32_t event) {
  const int code = KeyCodeOf(event);
  const int32_t last = static_cast<int32_t>(Recent.Names.size()) - 1;
  RecentKeyOutcome outcome;
  if (code == Key::Esc || code == Key::Enter || code == Key::KeypadEnter) {
    if (code != Key::Esc && !Recent.Names.empty()) outcome.Chosen = Recent.Names[Recent.Selected];
    outcome.Closed = true;
    ClosePanel();
    return outcome;
  }
  if (code == Key::Up) Recent.Selected = std::max(Recent.Selected - 1, 0);
  else if (code == Key::Down) Recent.Selected = std::max(std::min(Recent.Selected + 1, last), 0);
  else if (code == Key::Home || code == Key::PageUp) Recent.Selected = 0;
  else if (code == Key::End || code == Key::PageDown) Recent.Selected = std::max(last, 0);
  else if (code == Key::Delete) RemoveSelected();
  else return outcome;
  Compose();
  return outcome;
}

void ResetRecentFiles() { Recent = {}; }
