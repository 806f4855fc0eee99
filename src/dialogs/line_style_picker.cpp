#include "dialogs/line_style_picker.h"

#include <string>

#include "editing/cursor.h"
#include "editing/line_chars.h"
#include "input/input.h"
#include "input/keys.h"
#include "screen/panel.h"
#include "screen/panel_composer.h"

// One row (0..4) of a style's sample: a grid of two by two cells drawn in
// the style's own characters, 9 cells wide.
//   ┌───┬───┐
//   │ 1 │ 1 │
//   ├───┼───┤   and so on
static std::string SampleRow(int mode, int row) {
  const auto& drawn = LineDrawTable[mode];
  if (row % 2 == 1) {
    std::string side(1, static_cast<char>(drawn[DirUp | DirDown]));
    std::string cell(1, ' ');
    cell.append(std::to_string(mode)).append(1, ' ');
    return side + cell + side + cell + side;
  }
  // The arms that the edge rows' corners and crossings leave by: the top
  // row down, the bottom row up, the middle row both.
  int vertical = row == 0 ? DirDown : row == 4 ? DirUp : DirUp | DirDown;
  std::string line(3, static_cast<char>(drawn[DirLeft | DirRight]));
  return std::string(1, static_cast<char>(drawn[vertical | DirRight])) + line +
         static_cast<char>(drawn[vertical | DirLeft | DirRight]) + line +
         static_cast<char>(drawn[vertical | DirLeft]);
}

// The picker: each style's sample under a title, two to a row.
static PanelComposer PickerPanel() {
  PanelComposer panel(25);
  panel.Top();
  panel.Row("  Pick a line-draw mode");
  panel.Rule();
  for (int first : {1, 3})
    for (int row = 0; row < 5; row++) {
      std::string text(3, ' ');
      text.append(SampleRow(first, row)).append(1, ' ').append(SampleRow(first + 1, row));
      panel.Row(text);
    }
  panel.Bottom();
  return panel;
}

void LineDrawModeKey(uint32_t) {
  if (Modes.LineDrawMode != 0) {
    Modes.LineDrawMode = 0;
    return;
  }
  ShowPanel(PickerPanel().Text(), EditorMode::LineDrawPicker);
}

// Only the key code counts: modifiers and characters are not looked at.
void LineStylePickerKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event)) {
    int code = KeyCodeOf(event);
    if (code == Key::Esc) {
      Modes.LineDrawMode = 0;
    } else if (code >= Key::Digit1 && code <= Key::Digit4) {
      Modes.LineDrawMode = static_cast<uint8_t>(code - Key::Digit1 + 1);
    } else {
      continue;
    }
    ClosePanel();
  }
}
