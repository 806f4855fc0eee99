#include "dialogs/message_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/panel_rows.h"
#include "input/input.h"
#include "screen/canvas.h"
#include "screen/panel.h"

struct MessagePanelValues {
  std::string Caption, Text;  // as the cells show them
  bool Question = false;
  bool YesFocused = false;
  bool Done = false, Yes = false;
};
static MessagePanelValues Message;

// The widest text row, and the fewest and most interior cells of the panel.
constexpr int32_t WidestRow = 64, NarrowestInterior = 24;

// Breaks `text` into rows of at most `width` cells: at its line feeds, and
// at the last space that lets a row fit (a word longer than a row is cut).
static std::vector<std::string> WrapText(const std::string& text, int32_t width) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    while (static_cast<int32_t>(line.size()) > width) {
      size_t cut = line.rfind(' ', static_cast<size_t>(width));
      if (cut == std::string::npos || cut == 0) cut = static_cast<size_t>(width);
      rows.push_back(line.substr(0, cut));
      line = line.substr(cut + (line[cut] == ' ' ? 1 : 0));
    }
    rows.push_back(line);
    start = end + 1;
  }
  return rows;
}

// The buttons' row: the button with the focus has no hot mark (it is drawn
// white on black), the other shows its letter.
struct ButtonRow {
  std::string Cells;
  int32_t FocusStart, FocusLength;  // bytes of the button with the focus
};

static ButtonRow Buttons(int32_t interior) {
  std::vector<std::string> labels;
  int32_t focus = 0;
  if (Message.Question) {
    labels = {"Yes", "No"};
    focus = Message.YesFocused ? 0 : 1;
  } else {
    labels = {"OK"};
  }
  int32_t cells = 0;
  for (const std::string& label : labels) cells += static_cast<int32_t>(label.size()) + 4;
  ButtonRow row{std::string(static_cast<size_t>(std::max(0, (interior - 1 - cells) / 2)), ' '), 0, 0};
  for (size_t i = 0; i < labels.size(); i++) {
    row.Cells += "  ";
    bool focused = static_cast<int32_t>(i) == focus;
    if (focused) row.FocusStart = static_cast<int32_t>(row.Cells.size()) - 1;
    row.Cells += focused ? labels[i] : "\r" + labels[i];
    if (focused) row.FocusLength = static_cast<int32_t>(labels[i].size()) + 2;
    row.Cells += "  ";
  }
  return row;
}

static void ComposeMessage() {
  int32_t columns = Input.ClientWidth / CellWidth;
  int32_t width = std::clamp(columns - 7, NarrowestInterior - 2, WidestRow);
  std::vector<std::string> rows = WrapText(Message.Text, width);
  // A panel text has room for so many rows; a longer message says it is cut.
  size_t most = static_cast<size_t>(PanelBufferBytes / (width + 10) - 6);
  if (rows.size() > most) {
    rows.resize(most);
    rows.back() = "...";
  }
  int32_t widest = static_cast<int32_t>(Message.Caption.size());
  for (const std::string& row : rows) widest = std::max(widest, static_cast<int32_t>(row.size()));
  int32_t interior = std::max(NarrowestInterior, std::min(widest, WidestRow) + 2);
  PanelComposer panel(interior);
  panel.Top();
  RowAfterSpace(panel, Message.Caption);
  panel.Rule();
  for (const std::string& row : rows) RowAfterSpace(panel, row);
  panel.Rule();
  ButtonRow buttons = Buttons(interior);
  int32_t first = RowAfterSpace(panel, buttons.Cells);
  panel.Bottom();
  EditorMode mode = EditorMode::MessagePanel;
  ShowPanel(panel.Text(), mode);
  Panel.FieldRange = {first + buttons.FocusStart, first + buttons.FocusStart + buttons.FocusLength};
}

void OpenMessagePanel(const char* text, const char* caption, bool question) {
  Message = {};
  Message.Caption = ShownText(caption);
  // Line feeds in the text start new rows; everything else is shown.
  std::string utf8 = text;
  for (size_t start = 0; start <= utf8.size();) {
    size_t end = std::min(utf8.find('\n', start), utf8.size());
    if (start > 0) Message.Text += '\n';
    Message.Text += ShownText(utf8.substr(start, end - start));
    start = end + 1;
  }
  Message.Question = question;
  ComposeMessage();
}

static void Answer(bool yes) {
  Message.Done = true;
  Message.Yes = yes;
}

// One key of a question; false when it is not one of its keys.
static bool QuestionKey(int code) {
  switch (code) {
    case Key::Y: Answer(true); return true;
    case Key::N:
    case Key::Esc: Answer(false); return true;
    case Key::Enter:
    case Key::KeypadEnter: Answer(Message.YesFocused); return true;
    case Key::Left:
    case Key::Right:
    case Key::Tab: Message.YesFocused = !Message.YesFocused; return true;
    default: return false;
  }
}

void MessagePanelKeys() {
  uint32_t event;
  while (!Message.Done && TakeKeyEvent(&event)) {
    int code = KeyCodeOf(event);
    if (Message.Question) {
      if (QuestionKey(code) && !Message.Done) ComposeMessage();
    } else if (code == Key::Enter || code == Key::KeypadEnter || code == Key::Esc || code == Key::Space ||
               code == Key::O) {
      Answer(false);
    }
  }
}

bool MessagePanelDone() { return Message.Done; }
bool MessagePanelYes() { return Message.Yes; }
