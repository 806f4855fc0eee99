#include "screen/viewport.h"

#include <algorithm>

#include "document/history.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "editing/mouse_highlight.h"
#include "input/input.h"
#include "platform/front_end.h"
#include "screen/canvas.h"
#include "screen/gutter.h"

VisibleCells Visible;
SubCell ViewOrigin, PointerPos, DocPointer = NoDocPointer;

VisibleCells VisibleCellsOf(int32_t width, int32_t height) {
  return {width / CellWidth + 1, height / CellHeight + 1};
}

void FitVisibleCells(int32_t width, int32_t height) {
  Visible = VisibleCellsOf(width, height);
  // The text area is what the line-number column leaves.
  Visible.Columns = std::max(1, Visible.Columns - GutterCells());
}

struct PointerValues {
  bool Captured = false;
  // Start-up hides the system pointer once, so it starts hidden.
  bool SystemPointerShown = false;
  // Something moves: the next frame comes soon.
  bool Motion = false;
};
static PointerValues Pointer;

// Columns past these limits cannot be held in 32-bit sub-cell positions:
// the view stops following a cursor or a pointer beyond them.
constexpr int32_t LastFollowedColumn = 0x7FFF00;  // cells
constexpr int32_t DocPointerColumnLimit = LastFollowedColumn << 8;

struct PixelPosition {
  int32_t X, Y;
};

static int32_t Clamp(int64_t value, int64_t low, int64_t high) {
  return static_cast<int32_t>(std::min(std::max(value, low), high));
}
// The same for a view line, which needs more than 32 bits.
static int64_t ClampLine(int64_t value, int64_t low, int64_t high) { return std::min(std::max(value, low), high); }

// The virtual pointer's pixel position in the client area.
static PixelPosition VirtualPointerPixel() {
  return {static_cast<int32_t>((static_cast<int64_t>(PointerPos.Column) * 9) >> 8),
          static_cast<int32_t>((static_cast<int64_t>(PointerPos.Line) * 16) >> 8)};
}

// Puts PointerPos at client pixel (x, y).
static PixelPosition PointerToPixel(int32_t x, int32_t y) {
  PointerPos.Column = Clamp(static_cast<int64_t>(x) * 256 / CellWidth, INT32_MIN, INT32_MAX);
  PointerPos.Line = Clamp(static_cast<int64_t>(y) * 256 / CellHeight, INT32_MIN, INT32_MAX);
  return {x, y};
}

// Reads the system pointer into PointerPos; returns its client pixel.
static PixelPosition ReadSystemPointer() {
  int x = 0, y = 0;
  PlatformGetPointer(&x, &y);
  return PointerToPixel(x, y);
}

static void SetSystemPointerShown(bool show) {
  if (Pointer.SystemPointerShown == show) return;
  PlatformShowPointer(show);
  Pointer.SystemPointerShown = show;
}

// Ends a capture: the old confinement comes back and the system pointer
// reappears where the virtual pointer's red cell was.
static void ReleaseCapture() {
  if (!Pointer.Captured) return;
  Pointer.Captured = false;
  PlatformRestoreClip();
  PixelPosition pixel = VirtualPointerPixel();
  PlatformSetPointer(pixel.X, pixel.Y);
}

// The pointer's column in the text area, from its left edge (negative over
// the line-number column).
static int32_t TextPointerColumn() { return PointerPos.Column - (GutterCells() << 8); }

// The Cursor goes to the cell under the pointer, inside the document's
// lines; it may stand past the end of its line. Over the line-number column
// it goes to the start of the line.
static void CursorToPointer(int32_t viewColumn, int64_t viewLine) {
  int32_t column = TextPointerColumn();
  PutCursor(static_cast<int32_t>((viewLine + PointerPos.Line) >> 8), column < 0 ? 0 : (viewColumn + column) >> 8);
}

// A button is held: the pointer is frozen and raw motion drives the
// virtual pointer, 1/8 cell per count and at most 4 cells a turn. The press
// itself is taken where the pointer stands at it: where an absolute report
// (the button message's own position) puts it, else where the system
// pointer is now; the motion that came with the press led there. Absolute
// reports while the button is held (a tablet's pen) put the virtual
// pointer where they say.
static PixelPosition TrackVirtualPointer() {
  int32_t moveX = 0, moveY = 0;
  if (!Pointer.Captured) {
    if (Input.PointerReported)
      PointerToPixel(Input.PointerX, Input.PointerY);
    else
      ReadSystemPointer();
    Pointer.Captured = true;
    PlatformFreezePointer();
  } else if (Input.PointerReported) {
    SubCell before = PointerPos;
    PointerToPixel(Input.PointerX, Input.PointerY);
    if (PointerPos.Column != before.Column || PointerPos.Line != before.Line) Pointer.Motion = true;
  } else {
    if (Input.MouseDeltaX != 0 || Input.MouseDeltaY != 0) Pointer.Motion = true;
    moveX = Clamp(static_cast<int64_t>(Input.MouseDeltaX) * 32, -1024, 1024);
    moveY = Clamp(static_cast<int64_t>(Input.MouseDeltaY) * 32, -1024, 1024);
  }
  PointerPos.Column = std::max(0, std::min(PointerPos.Column + moveX, DocPointerColumnLimit - ViewOrigin.Column));
  DocPointer.Column = std::max(0, ViewOrigin.Column + TextPointerColumn());
  PointerPos.Line = ClampLine(PointerPos.Line + moveY, 0, int64_t{LineCount} * 256 - ViewOrigin.Line - 1);
  DocPointer.Line = ViewOrigin.Line + PointerPos.Line;
  CursorToPointer(ViewOrigin.Column, ViewOrigin.Line);
  return VirtualPointerPixel();
}

// No button is held: any capture ends and PointerPos is the system pointer.
static PixelPosition TrackSystemPointer() {
  ReleaseCapture();
  PixelPosition pixel = ReadSystemPointer();
  DocPointer.Column = -1;
  return pixel;
}

// The system pointer is hidden over the client area, where the renderer
// marks the pointer itself, and shown elsewhere.
static void UpdatePointerVisibility(PixelPosition pixel) {
  bool inside = pixel.X >= 0 && pixel.X < Input.ClientWidth && pixel.Y >= 0 && pixel.Y < Input.ClientHeight;
  SetSystemPointerShown(!inside);
}

// One eighth of the way from `from` to `target`, plus 1/256 of a cell.
static int64_t EaseStep(int64_t from, int64_t target) {
  if (target > from) return ((target - from) >> 3) + 1;
  if (target < from) return -(((from - target) >> 3) + 1);
  return 0;
}

// While a button is held the view eases towards centring the pointer,
// which keeps its document position.
static void EaseTowardsPointer() {
  SubCell old = ViewOrigin;
  int32_t x = ViewOrigin.Column;
  int64_t y = ViewOrigin.Line, end = int64_t{LineCount} * 256;
  x = static_cast<int32_t>(std::max<int64_t>(0, x + EaseStep(x, DocPointer.Column - Visible.Columns * 128)));
  PointerPos.Column = std::max(0, PointerPos.Column + old.Column - x);
  y = ClampLine(y + EaseStep(y, DocPointer.Line - Visible.Rows * 128), 0, end);
  PointerPos.Line = ClampLine(PointerPos.Line + old.Line - y, 0, end - y - 1);
  ViewOrigin = {x, y};
}

// Moves one coordinate of the view so that `cell` lies at least four cells
// after its start and at most `visible` - 4 cells after it, covering about
// a quarter of the distance plus 1/16 of a cell each turn.
static int64_t KeepInsideMargins(int64_t origin, int64_t cell, int32_t visible) {
  int64_t d = origin + 1024 - cell * 256;
  if (d > 0) origin = std::max<int64_t>(0, origin - 16 * ((d >> 6) + 1));
  d = (cell + 4) * 256 - visible * 256 - origin;
  if (d > 0) origin = origin + 16 * ((d >> 6) + 1);
  return origin;
}

// Without a button the view keeps the Cursor inside margins of four cells.
static void FollowCursor() {
  ViewOrigin.Column = static_cast<int32_t>(
      KeepInsideMargins(ViewOrigin.Column, std::min(Cursor.Column, LastFollowedColumn), Visible.Columns));
  ViewOrigin.Line = KeepInsideMargins(ViewOrigin.Line, Cursor.Line, Visible.Rows);
}

// True when the view moved by at least one pixel.
static bool PictureMoved(SubCell before, SubCell after) {
  return (before.Column >> 8) != (after.Column >> 8) || (before.Line >> 8) != (after.Line >> 8) ||
         ((9 * (before.Column & 255)) >> 8) != ((9 * (after.Column & 255)) >> 8) ||
         ((16 * (before.Line & 255)) >> 8) != ((16 * (after.Line & 255)) >> 8);
}

// The wheel's scroll in 1/256 lines: three lines a notch of 120.
static int64_t WheelScroll(int32_t delta) { return static_cast<int64_t>(delta) * 32 / 5; }

// Reading: the wheel took the view away from the Cursor. The view glides
// to the line the wheel asked for and stays there, wherever the Cursor is,
// until the Cursor moves or the text changes; then it follows the Cursor
// again.
struct ReadingValues {
  bool Active = false;
  int64_t Target = 0;  // the view line asked for, in 1/256 lines
  TextPosition CursorThen;
  uint64_t ChangesThen = 0;
  int32_t LinesThen = 0;
};
static ReadingValues Reading;

static bool StillReading() {
  if (!Reading.Active) return false;
  if (Cursor.Line != Reading.CursorThen.Line || Cursor.Column != Reading.CursorThen.Column ||
      DocumentChangeCount() != Reading.ChangesThen || LineCount != Reading.LinesThen)
    Reading.Active = false;
  return Reading.Active;
}

// The lowest view line reading goes to: the last four lines at the top.
static int64_t LastReadingLine() { return std::max<int64_t>(0, (static_cast<int64_t>(LineCount) - 4) * 256); }

static void ReadTowards(int64_t target) {
  Reading.Target = ClampLine(target, 0, LastReadingLine());
  Reading.Active = true;
  Reading.CursorThen = Cursor;
  Reading.ChangesThen = DocumentChangeCount();
  Reading.LinesThen = LineCount;
  Pointer.Motion = true;
}

// The view's line glides to the reading target as it does after the
// Cursor: a quarter of the way plus 1/16 of a line each turn.
static void GlideToReadingTarget() {
  int64_t y = ViewOrigin.Line, d = Reading.Target - y;
  int64_t step = d > 0 ? std::min(d, 16 * ((d >> 6) + 1)) : d < 0 ? -std::min(-d, 16 * ((-d >> 6) + 1)) : 0;
  ViewOrigin.Line = y + step;
}

// With a button held the wheel moves the view at once, within the Cursor's
// four-line margins and the document's ends, and the Cursor follows the
// moved view. Without one it starts (or carries on) reading.
static void ApplyWheel(bool buttonHeld) {
  if (Input.WheelDelta == 0) return;
  if (!buttonHeld) {
    int64_t from = StillReading() ? Reading.Target : ViewOrigin.Line;
    ReadTowards(from - WheelScroll(Input.WheelDelta));
    return;
  }
  int64_t y = static_cast<int64_t>(ViewOrigin.Line) - WheelScroll(Input.WheelDelta);
  int64_t line = Cursor.Line;
  y = std::max(y, (line - Visible.Rows + 4) * 256);
  y = std::min(y, (line - 4) * 256);
  ViewOrigin.Line = ClampLine(y, 0, static_cast<int64_t>(LineCount) * 256);
  CursorToPointer(ViewOrigin.Column, ViewOrigin.Line);
}

bool UpdateViewport() {
  Pointer.Motion = false;
  if (!Input.AppActive) {
    // Another application has the input: the system pointer is its own.
    SetSystemPointerShown(true);
    ReleaseCapture();
    ReadSystemPointer();
    return false;
  }
  int32_t buttons = InputButtonsThisFrame();
  bool buttonHeld = (buttons & 3) != 0;
  PixelPosition pixel = buttonHeld ? TrackVirtualPointer() : TrackSystemPointer();
  UpdatePointerVisibility(pixel);
  HighlightFromMouse(buttons, Input.PreviousMouseButtons);
  SubCell before = ViewOrigin;
  if (DocPointer.Column >= 0) {
    Reading.Active = false;
    EaseTowardsPointer();
  } else if (StillReading()) {
    GlideToReadingTarget();
  } else {
    FollowCursor();
  }
  if (PictureMoved(before, ViewOrigin)) Pointer.Motion = true;
  ApplyWheel(buttonHeld);
  return Pointer.Motion;
}

void ShowSystemPointer() { SetSystemPointerShown(true); }

// ---- Scroll keys ---------------------------------------------------------
// The view moves by whole lines and only while the Cursor stays at least
// four lines inside it; the Cursor and the Highlight stay.

// While reading they move the line read by one.
void ScrollUpKey(uint32_t) {
  if (StillReading()) return ReadTowards((Reading.Target - 1) & ~255);
  int64_t top = ViewOrigin.Line >> 8;
  if (Cursor.Line >= top + Visible.Rows - 4) return;
  int64_t line = (ViewOrigin.Line - 1) & ~int64_t{255};
  ViewOrigin.Line = line > 0 ? line : 0;
}

void ScrollDownKey(uint32_t) {
  if (StillReading()) return ReadTowards((Reading.Target | 255) + 1);
  int64_t top = ViewOrigin.Line >> 8;
  if (Cursor.Line <= top + 4) return;
  int64_t next = (ViewOrigin.Line | 255) + 1;
  int64_t limit = (int64_t{LineCount} - 4) * 256;
  int64_t line = std::min(next, limit);
  ViewOrigin.Line = line > 0 ? line : 0;
}

void PutView(SubCell origin) {
  Reading.Active = false;
  ViewOrigin = {std::max(0, origin.Column), std::max<int64_t>(0, origin.Line)};
}

void RestoreView(SubCell origin, SubCell docPointer) {
  PutView(origin);
  DocPointer = docPointer;
}

void ResetViewport() {
  Reading = {};
  Visible = {};
  ViewOrigin = PointerPos = {};
  DocPointer = NoDocPointer;
  Pointer = {};
}
