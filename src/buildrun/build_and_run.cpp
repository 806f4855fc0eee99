#include "buildrun/build_and_run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "buildrun/work_buffer.h"
#include "document/file_io.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "input/input.h"
#include "platform/platform.h"
#include "screen/panel.h"

// ============================================================ State

constexpr int32_t CaptureBytes = 65536;        // each of the make tool's texts
constexpr int32_t ErrorsAt = CaptureBytes;     // where its standard error lies
constexpr int32_t CleanedBytes = 4095;         // the most a panel text takes
constexpr int32_t OutputRows = 16;             // text rows of the output panel
// The widest content that keeps 16 rows and the frame in the PanelBuffer:
// 18 rows of w + 5 bytes and the zero.
constexpr int32_t WidestOutput = (PanelBufferBytes - 1) / (OutputRows + 2) - 5;
static_assert((OutputRows + 2) * (WidestOutput + 5) + 1 <= PanelBufferBytes);

struct BuildRunValues {
  bool PriorityLowered = false;
  int32_t Width = 0;         // content cells per row of the output panel
  int32_t LastBarStart = 0;  // FieldRange start of the last row the bar reaches
};
static BuildRunValues BuildRun;

void ResetBuildRun() { BuildRun = {}; }

void RestorePriorityAfterBuild() {
  if (!BuildRun.PriorityLowered) return;
  BuildRun.PriorityLowered = false;
  PlatformRestoreThreadPriority();
}

// ============================================================ Fixed panels

constexpr uint8_t TopLeft = 201, Double = 205, TopRight = 187, Side = 186;
constexpr uint8_t RuleLeft = 199, Single = 196, RuleRight = 182, BottomLeft = 200, BottomRight = 188;
constexpr uint8_t CutMark = 175;  // "»": the line goes on past the panel

struct FixedPanel {
  const char* const* Rows;
  int32_t RowCount;
  int32_t RuleAfter;  // a single rule follows this many rows
};

constexpr const char* MakefileRows[] = {
    "Error with in-line makefile.", "To use this feature, format", "your program like this:",
    "#if 0 //C:\\>nmake -f a.c",    "a.exe: a.c; cl a.c /nologo",   "!if 0",
    "#endif",                       "",                             "#include <stdio.h>",
    "void main ()",                 "   { puts(\"hi\"); getch(); }", "",
    "#if 0",                        "!endif",                       "#endif",
};
constexpr const char* JavaRows[] = {
    "Error: JAVA SDK not in path. F5 compile logic is:",
    "if (current file extension is .java)",
    "{",
    "   >javac.exe THIS.java",
    "   if (THIS.java begins with \"//<applet code=\")",
    "        >appletviewer.exe THIS.java",
    "   else >java.exe -cp [THIS path] THIS",
    "} else nmake ...",
};
constexpr FixedPanel MakefilePanel = {MakefileRows, static_cast<int32_t>(std::size(MakefileRows)), 3};
constexpr FixedPanel JavaPanel = {JavaRows, static_cast<int32_t>(std::size(JavaRows)), 1};

// Appends one frame row: " ", left, `count` fills, right, " ", line break.
static char* FrameRow(char* out, uint8_t left, uint8_t fill, int32_t count, uint8_t right) {
  *out++ = ' ';
  *out++ = static_cast<char>(left);
  out = static_cast<char*>(memset(out, fill, static_cast<size_t>(count))) + count;
  *out++ = static_cast<char>(right);
  *out++ = ' ';
  *out++ = '\n';
  return out;
}

// Shows a fixed help panel: each row one space in from the box's sides.
static void ShowFixedPanel(const FixedPanel& panel) {
  int32_t inner = 0;
  for (int32_t i = 0; i < panel.RowCount; ++i) inner = std::max(inner, static_cast<int32_t>(strlen(panel.Rows[i])));
  char text[PanelBufferBytes];
  char* out = FrameRow(text, TopLeft, Double, inner + 2, TopRight);
  for (int32_t i = 0; i < panel.RowCount; ++i) {
    out += snprintf(out, static_cast<size_t>(text + sizeof text - out), " %c %-*s %c \n", Side, inner,
                    panel.Rows[i], Side);
    if (i + 1 == panel.RuleAfter) out = FrameRow(out, RuleLeft, Single, inner + 2, RuleRight);
  }
  out = FrameRow(out, BottomLeft, Double, inner + 2, BottomRight);
  *out = 0;
  ShowInfoPanel(text);
}

// ============================================================ Output panel

struct CleanedText {
  int32_t Length;
  int32_t Longest;  // bytes of the longest line
  int32_t Lines;    // line breaks + 1
};

// Cleans `text` into the WorkBuffer from offset 0 (`text` may lie there):
// TAB becomes a space, CR a line break, other control bytes are dropped,
// and at most 4095 bytes are kept.
static CleanedText CleanIntoWorkBuffer(const char* text) {
  CleanedText cleaned = {0, 0, 1};
  int32_t lineStart = 0;
  for (const char* p = text; *p && cleaned.Length < CleanedBytes; ++p) {
    uint8_t byte = static_cast<uint8_t>(*p);
    if (byte == '\t') byte = ' ';
    if (byte == '\r') {
      WorkBuffer[cleaned.Length++] = '\n';
      ++cleaned.Lines;
      lineStart = cleaned.Length;
    } else if (byte >= 32) {
      WorkBuffer[cleaned.Length++] = static_cast<char>(byte);
      cleaned.Longest = std::max(cleaned.Longest, cleaned.Length - lineStart);
    }
  }
  WorkBuffer[cleaned.Length] = 0;
  return cleaned;
}

// Appends one text row of the output panel: the line's first `width`
// cells, padded with spaces, the last one "»" when the line is longer.
static char* TextRow(char* out, const char* line, int32_t length, int32_t width) {
  *out++ = ' ';
  *out++ = static_cast<char>(Side);
  int32_t shown = std::min(length, width);
  memcpy(out, line, static_cast<size_t>(shown));
  memset(out + shown, ' ', static_cast<size_t>(width - shown));
  if (length > width) out[width - 1] = static_cast<char>(CutMark);
  out += width;
  *out++ = static_cast<char>(Side);
  *out++ = ' ';
  *out++ = '\n';
  return out;
}

// Shows the cleaned text of the WorkBuffer in the output panel of `mode`,
// at most 16 rows, with the bar on the first row.
static void ShowOutputPanel(const CleanedText& cleaned, EditorMode mode) {
  int32_t columns = Input.ClientWidth / CellWidth - 4;
  int32_t width = std::max(1, std::min({cleaned.Longest, columns, WidestOutput}));
  char text[PanelBufferBytes];
  char* out = FrameRow(text, TopLeft, Double, width, TopRight);
  int32_t rows = 0;
  const char* line = WorkBuffer;
  const char* end = WorkBuffer + cleaned.Length;
  while (rows < OutputRows) {
    const char* lineEnd = std::find(line, end, '\n');
    out = TextRow(out, line, static_cast<int32_t>(lineEnd - line), width);
    ++rows;
    // A break that ends the text starts no further row.
    if (lineEnd == end || lineEnd + 1 == end) break;
    line = lineEnd + 1;
  }
  out = FrameRow(out, BottomLeft, Double, width, BottomRight);
  *out = 0;
  ShowPanel(text, mode);
  int32_t stride = width + 5;
  Panel.FieldRange = {width + 7, 2 * width + 7};
  BuildRun.Width = width;
  BuildRun.LastBarStart = width + 7 + (rows - 1) * stride;
}

// ============================================================ Following a message

constexpr int32_t LargestNumber = 1000000000;

// The decimal number at `at` within `cells` (leading spaces skipped, an
// optional sign); 0 without digits. Held within +-LargestNumber.
static int32_t NumberAt(const char* cells, int32_t count, int32_t at) {
  while (at < count && cells[at] == ' ') ++at;
  bool negative = at < count && cells[at] == '-';
  if (at < count && (cells[at] == '-' || cells[at] == '+')) ++at;
  int64_t value = 0;
  for (; at < count && isdigit(static_cast<uint8_t>(cells[at])); ++at)
    value = std::min<int64_t>(value * 10 + (cells[at] - '0'), LargestNumber);
  return static_cast<int32_t>(negative ? -value : value);
}

static bool IsDigitAt(const char* cells, int32_t count, int32_t at) {
  return at < count && isdigit(static_cast<uint8_t>(cells[at]));
}

struct MessagePlace {
  bool Found = false;
  int32_t Line = 0;
  int32_t Column = 0;  // 1-based; 0 when the message names none
};

// file(line) : message or file(line,column) : message, as cl writes them.
static MessagePlace CompilerMessagePlace(const char* cells, int32_t count) {
  MessagePlace place;
  int32_t remembered = -1;
  for (int32_t i = 0; i < count && !place.Found; ++i) {
    if (cells[i] == '(') remembered = i + 1;
    if (cells[i] == ':' && remembered >= 0 && IsDigitAt(cells, count, remembered)) place.Found = true;
  }
  if (!place.Found) return place;
  place.Line = NumberAt(cells, count, remembered);
  int32_t after = remembered;
  while (IsDigitAt(cells, count, after)) ++after;
  if (after < count && cells[after] == ',') place.Column = std::max(1, NumberAt(cells, count, after + 1));
  return place;
}

// file:line: message, as the make tool's errors and javac write them.
static MessagePlace ToolMessagePlace(const char* cells, int32_t count) {
  MessagePlace place;
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (cells[i] == ':' && IsDigitAt(cells, count, i + 1)) {
      place.Found = true;
      place.Line = NumberAt(cells, count, i + 1);
      return place;
    }
  }
  return place;
}

// The editor column of a 1-based column that the compiler counted in the
// saved file. In TAB mode each leading pair of spaces was saved as one TAB,
// which the compiler counts as one column.
static int32_t EditorColumn(int32_t column, int32_t leadingSpaces) {
  int32_t byte = column - 1;
  if (SaveFormat.TabMode != 0) return byte;
  int32_t tabs = leadingSpaces / 2;
  return byte < tabs ? 2 * byte : byte + tabs;
}

// Moves the Cursor to the place the selected row names, if it names one.
static void FollowSelectedMessage(EditorMode mode) {
  const char* cells = Panel.Buffer + Panel.FieldRange.Start;
  MessagePlace place = mode == EditorMode::MakeOutput ? CompilerMessagePlace(cells, BuildRun.Width)
                                                      : ToolMessagePlace(cells, BuildRun.Width);
  if (!place.Found) return;
  int32_t line = std::clamp(place.Line - 1, 0, LineCount - 1);
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), spaces = 0;
  while (spaces < length && bytes[spaces] == ' ') ++spaces;
  PutCursor(line, spaces == length ? 0 : spaces);
  if (place.Column == 0) return;
  int32_t visible = length;
  while (visible > 0 && bytes[visible - 1] == ' ') --visible;
  if (visible == 0) visible = length;
  PutCursor(line, std::clamp(EditorColumn(place.Column, spaces), 0, visible));
}

void OutputPanelKeys() {
  uint32_t event;
  while (TakeKeyEvent(&event)) {
    EditorMode mode = CurrentEditorMode();
    if (mode != EditorMode::MakeOutput && mode != EditorMode::MakeErrors && mode != EditorMode::JavaOutput)
      continue;  // closed by an earlier key of this frame
    int32_t stride = BuildRun.Width + 5;
    FieldRangeValues& bar = Panel.FieldRange;
    switch (KeyCodeOf(event)) {
      case Key::Esc:
        ClosePanel();
        break;
      case Key::Enter:
      case Key::KeypadEnter:
        FollowSelectedMessage(mode);
        ClosePanel();
        break;
      case Key::Up:
        if (bar.Start > BuildRun.Width + 7) bar = {bar.Start - stride, bar.End - stride};
        break;
      case Key::Down:
        if (bar.Start < BuildRun.LastBarStart) bar = {bar.Start + stride, bar.End + stride};
        break;
      default:
        break;
    }
  }
}

// ============================================================ The build rules

// Compares `count` bytes with letters of either case equal.
static bool SameIgnoringCase(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (tolower(static_cast<uint8_t>(a[i])) != tolower(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

// True when the document's text (lines without separators) starts with
// the 15 bytes of `marker`, compared exactly or without regard to case.
static bool TextStartsWith(const char* marker, bool anyCase) {
  constexpr int32_t MarkerBytes = 15;
  if (TextLength() < MarkerBytes) return false;
  const char* text = reinterpret_cast<const char*>(TextStore);
  return anyCase ? SameIgnoringCase(text, marker, MarkerBytes) : memcmp(text, marker, MarkerBytes) == 0;
}

static bool IsJavaName(const char* name) {
  size_t length = strlen(name);
  return length >= 5 && SameIgnoringCase(name + length - 5, ".JAVA", 5);
}

// The part of `path` after its last folder separator.
static const char* LastSeparatorOrNull(const char* path) {
  const char* last = nullptr;
  for (const char* p = path; *p; ++p)
    if (IsFolderSeparator(*p)) last = p;
  return last;
}

static void LowerPriorityForStart() {
  BuildRun.PriorityLowered = true;
  PlatformLowerThreadPriority();
}

// Starts the program that the make tool built: the file's name with ".exe"
// at its last '.'.
static void StartMadeProgram() {
  char program[FileNameBytes + 4];
  snprintf(program, sizeof program, "%s", CurrentFileName);
  char* dot = strrchr(program, '.');
  memcpy(dot ? dot : program, ".exe", 5);
  const char* arguments[] = {program, nullptr};
  SpawnProgram(program, arguments);
}

// Starts the compiled class with java.exe, or an applet with appletviewer.exe.
static void StartJavaProgram() {
  if (TextStartsWith("//<applet code=", true)) {
    const char* separator = LastSeparatorOrNull(CurrentFileName);
    const char* arguments[] = {"appletviewer.exe", separator ? separator + 1 : CurrentFileName, nullptr};
    return SpawnProgram("appletviewer.exe", arguments);
  }
  if (!PlatformFullPath(CurrentFileName, WorkBuffer, WorkBufferBytes)) return;
  char* separator = const_cast<char*>(LastSeparatorOrNull(WorkBuffer));
  if (!separator) return;
  char* dot = strrchr(separator, '.');
  if (dot) *dot = 0;
  *separator = 0;
  const char* arguments[] = {"java.exe", "-cp", WorkBuffer, separator + 1, nullptr};
  SpawnProgram("java.exe", arguments);
}

// After a failed build: the output panel, or the in-line makefile panel
// when the text has nothing to show.
static void ShowBuildMessages(const CleanedText& cleaned, EditorMode mode) {
  if (cleaned.Longest == 0) return ShowFixedPanel(MakefilePanel);
  ShowOutputPanel(cleaned, mode);
}

// The make tool's error text means failure when it filled its buffer or
// ends in the tool's "Stop." line.
static bool MakeFailed(const char* errors) {
  size_t length = strlen(errors);
  return length >= CaptureBytes - 1 || (length >= 9 && memcmp(errors + length - 9, "\r\nStop.\r\n", 9) == 0);
}

static void BuildWithMake() {
  char tool[ToolPathBytes];
  FindOnPath("nmake.exe", tool);
  snprintf(WorkBuffer, WorkBufferBytes, "nmake -f \"%s\" /s /nologo", CurrentFileName);
  char* errors = WorkBuffer + ErrorsAt;
  if (RunAndCapture(tool, WorkBuffer, WorkBuffer, CaptureBytes, errors, CaptureBytes) < 0)
    return ShowFixedPanel(MakefilePanel);
  bool failed = MakeFailed(errors);
  LowerPriorityForStart();
  EditorMode mode = WorkBuffer[0] ? EditorMode::MakeOutput : EditorMode::MakeErrors;
  CleanedText cleaned = CleanIntoWorkBuffer(WorkBuffer[0] ? WorkBuffer : errors);
  if (failed) return ShowBuildMessages(cleaned, mode);
  if (TextStartsWith("#if 0 //F5NORUN", false)) return;
  ClosePanel();
  StartMadeProgram();
}

static void BuildWithJava() {
  char tool[ToolPathBytes];
  FindOnPath("javac.exe", tool);
  if (!tool[0]) return ShowFixedPanel(JavaPanel);
  // Quoted, so that a folder with a space reaches javac as one argument.
  snprintf(WorkBuffer, WorkBufferBytes, "\"%s\" \"%s\"", tool, CurrentFileName);
  char dropped[2];
  if (RunAndCapture(tool, WorkBuffer, dropped, sizeof dropped, WorkBuffer, WorkBufferBytes) < 0)
    return ShowFixedPanel(JavaPanel);
  LowerPriorityForStart();
  CleanedText cleaned = CleanIntoWorkBuffer(WorkBuffer);
  if (cleaned.Lines >= 2) return ShowBuildMessages(cleaned, EditorMode::JavaOutput);
  ClosePanel();
  StartJavaProgram();
}

void BuildAndRunKey(uint32_t) {
  // A save that failed, or was refused because the document is not the whole
  // file, has told the user so; the build goes on with the file as it is on
  // disk. A document without a name has no file to build.
  if (!SaveCurrentFile() && !CurrentFileName[0]) return;
  if (IsJavaName(CurrentFileName))
    BuildWithJava();
  else
    BuildWithMake();
}
