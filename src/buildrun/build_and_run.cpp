#include "buildrun/build_and_run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "buildrun/linux_tools.h"
#include "buildrun/work_buffer.h"
#include "document/cell_layout.h"
#include "document/file_io.h"
#include "document/status_message.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "editing/line_scan.h"
#include "input/input.h"
#include "platform/front_end.h"
#include "platform/services.h"
#include "platform/windows_arguments.h"
#include "screen/panel.h"
#include "screen/panel_composer.h"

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
  int32_t TopLine = 0;       // the line of the output on the panel's first row
  // The last build's output panel, kept for F7 and F8 until the next build:
  // its mode (Normal when there is none) and its cleaned text.
  EditorMode OutputMode = EditorMode::Normal;
  char Output[CleanedBytes + 1] = {};
  int32_t OutputLength = 0;
  int32_t Longest = 0;
  int32_t Followed = -1;  // the message last followed, counted from 0; -1: none yet
};
static BuildRunValues BuildRun;

void ResetBuildRun() { BuildRun = {}; }

void RestorePriorityAfterBuild() {
  if (!BuildRun.PriorityLowered) return;
  BuildRun.PriorityLowered = false;
  PlatformRestoreThreadPriority();
}

// ============================================================ Fixed panels

constexpr char CutMark = '\xAF';  // "»": the line goes on past the panel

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
static const FixedPanel GnuMakefilePanel = {GnuMakefileRows, GnuMakefileRowCount, 3};
static const FixedPanel LinuxJavaPanel = {LinuxJavaRows, LinuxJavaRowCount, 1};

static bool LinuxTools() { return PlatformToolFamily() == ToolFamily::Linux; }
// The help panels of the tools this platform drives.
static const FixedPanel& MakeRulesPanel() { return LinuxTools() ? GnuMakefilePanel : MakefilePanel; }
static const FixedPanel& JavaRulesPanel() { return LinuxTools() ? LinuxJavaPanel : JavaPanel; }

// Shows a fixed help panel: each row one space in from the box's sides;
// `note`, when given, is one line above the box that says what went wrong.
static void ShowFixedPanel(const FixedPanel& panel, const char* note = nullptr) {
  int32_t inner = 0;
  for (int32_t i = 0; i < panel.RowCount; ++i) inner = std::max(inner, static_cast<int32_t>(strlen(panel.Rows[i])));
  PanelComposer text(inner + 2);
  if (note) text.Note(note);
  text.Top();
  for (int32_t i = 0; i < panel.RowCount; ++i) {
    text.Row(std::string(" ") + panel.Rows[i]);
    if (i + 1 == panel.RuleAfter) text.Rule();
  }
  text.Bottom();
  ShowInfoPanel(text.Text());
}

// ============================================================ Output panel

struct CleanedText {
  int32_t Length;
  int32_t Longest;  // bytes of the longest line
  int32_t Lines;    // line breaks + 1
};

// Cleans `text` into the WorkBuffer from offset 0 (`text` may lie there):
// TAB becomes a space; CR LF, a lone CR and a lone LF each become one line
// break; other control bytes are dropped; at most 4095 bytes are kept.
static CleanedText CleanIntoWorkBuffer(const char* text) {
  CleanedText cleaned = {0, 0, 1};
  int32_t lineStart = 0;
  bool afterReturn = false;
  for (const char* p = text; *p && cleaned.Length < CleanedBytes; ++p) {
    uint8_t byte = static_cast<uint8_t>(*p);
    bool lineEnd = byte == '\r' || (byte == '\n' && !afterReturn);
    afterReturn = byte == '\r';
    if (byte == '\t') byte = ' ';
    if (lineEnd) {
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

// ---- The kept output: its lines and the messages among them

struct OutputLine {
  const char* Text;
  int32_t Length;
};

// The rows the kept output makes: one a line, but a break that ends the
// text starts no further row.
static int32_t OutputRowCount() {
  const char* text = BuildRun.Output;
  int32_t length = BuildRun.OutputLength;
  int32_t breaks = static_cast<int32_t>(std::count(text, text + length, '\n'));
  return breaks + 1 - (length > 0 && text[length - 1] == '\n' ? 1 : 0);
}

static OutputLine OutputLineAt(int32_t index) {
  const char* line = BuildRun.Output;
  const char* end = line + BuildRun.OutputLength;
  for (int32_t i = 0; i < index && line < end; ++i) line = std::find(line, end, '\n') + 1;
  line = std::min(line, end);
  return {line, static_cast<int32_t>(std::find(line, end, '\n') - line)};
}

struct MessagePlace {
  bool Found = false;
  int32_t Line = 0;
  int32_t Column = 0;  // 1-based; 0 when the message names none
};
static MessagePlace MessagePlaceIn(const char* cells, int32_t count, EditorMode mode);

// Whether the output's line `index` names a line of the file.
static bool IsMessage(int32_t index) {
  OutputLine line = OutputLineAt(index);
  return MessagePlaceIn(line.Text, line.Length, BuildRun.OutputMode).Found;
}

// The output line of message `message`, or -1 when there are fewer.
static int32_t LineOfMessage(int32_t message) {
  for (int32_t index = 0, rows = OutputRowCount(); index < rows; ++index)
    if (IsMessage(index) && message-- == 0) return index;
  return -1;
}

static int32_t MessageCount() {
  int32_t count = 0;
  for (int32_t index = 0, rows = OutputRowCount(); index < rows; ++index) count += IsMessage(index);
  return count;
}

// The message that output line `index` is, or -1 when it names no line.
static int32_t MessageOfLine(int32_t index) {
  if (!IsMessage(index)) return -1;
  int32_t message = 0;
  for (int32_t i = 0; i < index; ++i) message += IsMessage(i);
  return message;
}

// ---- The panel

// Shows the kept output in its panel from line `top` on, at most 16 rows,
// with the bar on line `barLine` (held to the rows shown). When more lines
// follow than fit, the last row says how many.
static void ShowOutputPanel(int32_t top, int32_t barLine) {
  int32_t total = OutputRowCount();
  int32_t rows = std::min(total - top, OutputRows);
  char more[40] = "";
  if (total - top > OutputRows) {
    rows = OutputRows - 1;
    snprintf(more, sizeof more, "... %d more lines", total - top - rows);
  }
  int32_t columns = Input.ClientWidth / CellWidth - 4;
  int32_t widest = std::max(BuildRun.Longest, static_cast<int32_t>(strlen(more)));
  int32_t width = std::max(1, std::min({widest, columns, WidestOutput}));
  // Each row: the line's first `width` cells, the last one "»" when the
  // line is longer.
  PanelComposer text(width);
  text.Top();
  for (int32_t row = 0; row < rows; ++row) {
    OutputLine line = OutputLineAt(top + row);
    text.MarkedRow({line.Text, static_cast<size_t>(line.Length)}, CutMark);
  }
  if (more[0]) text.MarkedRow(more, CutMark);
  text.Bottom();
  ShowPanel(text.Text(), BuildRun.OutputMode);
  int32_t stride = width + 5;
  int32_t barRow = std::clamp(barLine - top, 0, rows - 1);
  Panel.FieldRange = {width + 7 + barRow * stride, 2 * width + 7 + barRow * stride};
  BuildRun.Width = width;
  BuildRun.TopLine = top;
  BuildRun.LastBarStart = width + 7 + (rows - 1) * stride;
}

// Keeps the cleaned text of the WorkBuffer as the build's output and shows
// it in the panel of `mode`, the bar on the first line that names a line of
// the file (the tool's echo of the file's name is no message).
static void ShowNewOutput(const CleanedText& cleaned, EditorMode mode) {
  memcpy(BuildRun.Output, WorkBuffer, static_cast<size_t>(cleaned.Length) + 1);
  BuildRun.OutputLength = cleaned.Length;
  BuildRun.Longest = cleaned.Longest;
  BuildRun.OutputMode = mode;
  BuildRun.Followed = -1;
  int32_t first = LineOfMessage(0);
  ShowOutputPanel(0, first < 0 ? 0 : first);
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

// file:line: message, as the make tool's errors and javac write them; with
// the Linux tools also file:line:column: message, as gcc writes them.
static MessagePlace ToolMessagePlace(const char* cells, int32_t count) {
  MessagePlace place;
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (cells[i] == ':' && IsDigitAt(cells, count, i + 1)) {
      place.Found = true;
      place.Line = NumberAt(cells, count, i + 1);
      int32_t after = i + 1;
      while (IsDigitAt(cells, count, after)) ++after;
      if (LinuxTools() && after < count && cells[after] == ':' && IsDigitAt(cells, count, after + 1))
        place.Column = std::max(1, NumberAt(cells, count, after + 1));
      return place;
    }
  }
  return place;
}

// The place a message names, read as its panel's mode reads it: the make
// tool's standard output as cl writes, the rest as file:line.
static MessagePlace MessagePlaceIn(const char* cells, int32_t count, EditorMode mode) {
  return mode == EditorMode::MakeOutput ? CompilerMessagePlace(cells, count) : ToolMessagePlace(cells, count);
}

// The byte of `line` at a 1-based column that the compiler counted: cl
// counts every byte as one column, gcc a TAB as the way to the next
// multiple of 8. Columns beyond the end count as spaces there.
static int32_t ByteOfCompilerColumn(int32_t line, int32_t column) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), counted = 0, at = 0, target = column - 1;
  int32_t tabWidth = LinuxTools() ? 8 : 1;
  for (; at < length; at++) {
    int32_t next = bytes[at] == '\t' ? (counted / tabWidth + 1) * tabWidth : counted + 1;
    if (next > target) return at;
    counted = next;
  }
  return at + (target - counted);
}

// Moves the Cursor to the place a message names: the line's first
// character that is not a blank, or the column the message gives (no
// further than the line's last character that is not a space).
static void MoveCursorTo(const MessagePlace& place) {
  int32_t line = std::clamp(place.Line - 1, 0, LineCount - 1);
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line);
  PutCursor(line, Indentation(line));
  if (place.Column == 0) return;
  int32_t visible = length;
  while (visible > 0 && bytes[visible - 1] == ' ') --visible;
  if (visible == 0) visible = length;
  int32_t byte = std::clamp(ByteOfCompilerColumn(line, place.Column), 0, visible);
  PutCursor(line, LineCellOfByte(line, byte));
}

// Moves the Cursor to the place the selected row names, if it names one,
// and remembers that message as the one last followed.
static void FollowSelectedMessage(EditorMode mode) {
  const char* cells = Panel.Buffer + Panel.FieldRange.Start;
  MessagePlace place = MessagePlaceIn(cells, BuildRun.Width, mode);
  if (!place.Found) return;
  MoveCursorTo(place);
  int32_t row = (Panel.FieldRange.Start - (BuildRun.Width + 7)) / (BuildRun.Width + 5);
  int32_t message = MessageOfLine(BuildRun.TopLine + row);
  if (message >= 0) BuildRun.Followed = message;
}

// F8 and Shift+F8: the next or previous message of the last output, the
// first or last when none has been followed yet.
static void StepThroughMessages(int32_t step) {
  int32_t count = BuildRun.OutputMode == EditorMode::Normal ? 0 : MessageCount();
  if (count == 0) return ShowStatusMessage("No build messages");
  int32_t message = BuildRun.Followed < 0 ? (step > 0 ? 0 : count - 1)
                                          : std::clamp(BuildRun.Followed + step, 0, count - 1);
  BuildRun.Followed = message;
  OutputLine line = OutputLineAt(LineOfMessage(message));
  MoveCursorTo(MessagePlaceIn(line.Text, line.Length, BuildRun.OutputMode));
  char status[40];
  snprintf(status, sizeof status, "message %d of %d", message + 1, count);
  ShowStatusMessage(status);
}

void NextMessageKey(uint32_t) { StepThroughMessages(1); }
void PreviousMessageKey(uint32_t) { StepThroughMessages(-1); }

void ShowLastOutputKey(uint32_t) {
  if (BuildRun.OutputMode == EditorMode::Normal) return ShowStatusMessage("No build output to show");
  int32_t line = BuildRun.Followed >= 0 ? LineOfMessage(BuildRun.Followed) : LineOfMessage(0);
  if (line < 0) line = 0;
  // The panel starts at the top unless that leaves the line below its rows.
  ShowOutputPanel(line < OutputRows - 1 ? 0 : line - (OutputRows - 2), line);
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

// ---- Waiting for the tool

// Draws a frame while the tool runs; set by the frame loop, kept across resets.
static BuildWaitDrawer WaitDrawer = nullptr;

void SetBuildWaitDrawer(BuildWaitDrawer draw) { WaitDrawer = draw; }

// Where `index` of the key ring lies counted from its read position.
static int32_t RingDistance(int32_t index) { return (index - Input.KeyQueue.Read) & 0xFF; }

// Takes the first Esc typed since the build began out of the key ring; the
// keys before and after it stay for after the build. `limit`, the frame's
// read limit, keeps pointing past the same keys.
static bool TakeEscape(int32_t* limit) {
  KeyQueueRing& queue = Input.KeyQueue;
  for (int32_t i = queue.Read; i != queue.Write; i = (i + 1) & 0xFF) {
    if (KeyCodeOf(queue.Events[i]) != Key::Esc) continue;
    for (int32_t j = i; ((j + 1) & 0xFF) != queue.Write; j = (j + 1) & 0xFF) queue.Events[j] = queue.Events[(j + 1) & 0xFF];
    if (RingDistance(i) < RingDistance(*limit)) *limit = (*limit - 1) & 0xFF;
    queue.Write = (queue.Write - 1) & 0xFF;
    return true;
  }
  return false;
}

struct ToolWaitValues {
  int32_t ReadLimit = 0;  // the frame's read limit when the build began
  bool Quit = false;      // the window is closing
};
static ToolWaitValues ToolWait;

// One turn while the tool runs: the frame is drawn with the build's status,
// messages are pumped (keys queue up), and Esc or the window's end stops
// the tool.
static bool BuildWaitTurn() {
  const char* separator = LastSeparatorOrNull(CurrentFileName);
  char status[FileNameBytes + 32];
  snprintf(status, sizeof status, "Building %s... Esc stops", separator ? separator + 1 : CurrentFileName);
  ShowStatusMessage(status);
  if (WaitDrawer) WaitDrawer();
  if (!PlatformPumpMessages()) {
    ToolWait.Quit = true;
    return false;
  }
  return !TakeEscape(&ToolWait.ReadLimit);
}

// Runs the tool whose command line is in the WorkBuffer with the wait
// turns above. Keys typed meanwhile are handled after the build, by the
// next frame; a stopped build says so.
static int RunTool(const char* tool, char* output, int32_t outputCapacity, char* errors, int32_t errorCapacity,
                   ToolExit* exit) {
  ToolWait = {Input.KeyQueue.ReadLimit, false};
  int code = RunAndCapture(tool, WorkBuffer, output, outputCapacity, errors, errorCapacity, exit, BuildWaitTurn);
  Input.KeyQueue.ReadLimit = ToolWait.ReadLimit;
  if (exit->Stopped && !ToolWait.Quit) ShowStatusMessage("Build stopped");
  return code;
}

// After a failed build: the output panel, or the fixed panel of the rules
// when the text has nothing to show (with the tool's exit code above it
// when that is what failed).
static void ShowBuildMessages(const CleanedText& cleaned, EditorMode mode, const char* tool, const ToolExit& exit) {
  if (cleaned.Longest > 0) return ShowNewOutput(cleaned, mode);
  const FixedPanel& panel = mode == EditorMode::JavaOutput ? JavaRulesPanel() : MakeRulesPanel();
  if (!exit.Known || exit.Code == 0) return ShowFixedPanel(panel);
  char note[80];
  snprintf(note, sizeof note, "%s ended with exit code %d and printed nothing.", tool, exit.Code);
  ShowFixedPanel(panel, note);
}

// The panel of the rules for a tool that is nowhere to be found.
static void ShowToolMissing(const FixedPanel& panel, const char* tool) {
  char note[80];
  snprintf(note, sizeof note, "%s was not found %s.", tool,
           LinuxTools() ? "on the PATH" : "in the current folder or on the PATH");
  ShowFixedPanel(panel, note);
}

// A tool that ended with an exit code other than 0 has failed, whatever it
// printed.
static bool ExitFailed(const ToolExit& exit) { return exit.Known && exit.Code != 0; }

// The make tool's error text means failure when it filled its buffer or
// ends in the tool's "Stop." line.
static bool MakeFailed(const char* errors) {
  size_t length = strlen(errors);
  return length >= CaptureBytes - 1 || (length >= 9 && memcmp(errors + length - 9, "\r\nStop.\r\n", 9) == 0);
}

// Formats the tool's command line into the WorkBuffer: each argument quoted
// by the Windows rules, so that any file name reaches the tool whole.
static void FormatCommandLine(std::initializer_list<std::pair<const char*, bool>> arguments) {
  std::string line;
  for (const auto& [argument, quoted] : arguments) AppendQuotedArgument(line, argument, quoted);
  snprintf(WorkBuffer, WorkBufferBytes, "%s", line.c_str());
}

static void BuildWithMake() {
  char tool[ToolPathBytes];
  FindOnPath("nmake.exe", tool);
  if (!tool[0]) return ShowToolMissing(MakefilePanel, "nmake.exe");
  FormatCommandLine({{"nmake", false}, {"-f", false}, {CurrentFileName, true}, {"/s", false}, {"/nologo", false}});
  char* errors = WorkBuffer + ErrorsAt;
  ToolExit exit;
  if (RunTool(tool, WorkBuffer, CaptureBytes, errors, CaptureBytes, &exit) < 0) return ShowFixedPanel(MakefilePanel);
  if (exit.Stopped) return;
  bool failed = MakeFailed(errors) || ExitFailed(exit);
  LowerPriorityForStart();
  EditorMode mode = WorkBuffer[0] ? EditorMode::MakeOutput : EditorMode::MakeErrors;
  CleanedText cleaned = CleanIntoWorkBuffer(WorkBuffer[0] ? WorkBuffer : errors);
  if (failed) return ShowBuildMessages(cleaned, mode, "nmake.exe", exit);
  if (TextStartsWith("#if 0 //F5NORUN", false)) return;
  ClosePanel();
  StartMadeProgram();
}

static void BuildWithJava() {
  char tool[ToolPathBytes];
  FindOnPath("javac.exe", tool);
  if (!tool[0]) return ShowToolMissing(JavaPanel, "javac.exe");
  // Quoted, so that a folder with a space reaches javac as one argument.
  FormatCommandLine({{tool, true}, {CurrentFileName, true}});
  char dropped[2];
  ToolExit exit;
  if (RunTool(tool, dropped, sizeof dropped, WorkBuffer, WorkBufferBytes, &exit) < 0)
    return ShowFixedPanel(JavaPanel);
  if (exit.Stopped) return;
  LowerPriorityForStart();
  CleanedText cleaned = CleanIntoWorkBuffer(WorkBuffer);
  if (cleaned.Lines >= 2 || ExitFailed(exit))
    return ShowBuildMessages(cleaned, EditorMode::JavaOutput, "javac.exe", exit);
  ClosePanel();
  StartJavaProgram();
}

// ---- The Linux tools

// Starts `arguments` in a terminal window, or says why it cannot be.
static void StartInTerminalOrSay(const char* const* arguments) {
  if (!StartInTerminal(arguments))
    ShowStatusMessage("No terminal to run the program in: install xterm or set TERMINAL");
}

// `make -f FILE` with the in-line makefile; the exit code tells failure.
// gcc's and make's messages are on standard error (standard output holds
// the commands make echoes), read as file:line:column.
static void BuildWithGnuMake() {
  char tool[ToolPathBytes];
  FindOnPath("make", tool, false);
  if (!tool[0]) return ShowToolMissing(GnuMakefilePanel, "make");
  FormatCommandLine({{"make", false}, {"-f", false}, {CurrentFileName, true}});
  char* errors = WorkBuffer + ErrorsAt;
  ToolExit exit;
  if (RunTool(tool, WorkBuffer, CaptureBytes, errors, CaptureBytes, &exit) < 0)
    return ShowFixedPanel(GnuMakefilePanel);
  if (exit.Stopped) return;
  LowerPriorityForStart();
  char* shown = errors[0] ? errors : WorkBuffer;
  Utf8ToCp437InPlace(shown);
  CleanedText cleaned = CleanIntoWorkBuffer(shown);
  if (ExitFailed(exit)) return ShowBuildMessages(cleaned, EditorMode::MakeErrors, "make", exit);
  if (TextStartsWith("#if 0 //F5NORUN", false)) return;
  ClosePanel();
  char program[FileNameBytes];
  if (!LinuxProgramName(CurrentFileName, program, sizeof program))
    return ShowStatusMessage("Built; the file's name has no extension, so no program is named after it");
  const char* arguments[] = {program, nullptr};
  StartInTerminalOrSay(arguments);
}

// `javac FILE`, then `java -cp FOLDER CLASS` in a terminal window.
static void BuildWithLinuxJava() {
  char tool[ToolPathBytes];
  FindOnPath("javac", tool, false);
  if (!tool[0]) return ShowToolMissing(LinuxJavaPanel, "javac");
  FormatCommandLine({{"javac", false}, {CurrentFileName, true}});
  char dropped[2];
  ToolExit exit;
  if (RunTool(tool, dropped, sizeof dropped, WorkBuffer, WorkBufferBytes, &exit) < 0)
    return ShowFixedPanel(LinuxJavaPanel);
  if (exit.Stopped) return;
  LowerPriorityForStart();
  Utf8ToCp437InPlace(WorkBuffer);
  CleanedText cleaned = CleanIntoWorkBuffer(WorkBuffer);
  if (cleaned.Lines >= 2 || ExitFailed(exit))
    return ShowBuildMessages(cleaned, EditorMode::JavaOutput, "javac", exit);
  ClosePanel();
  char path[FileNameBytes];
  if (!PlatformFullPath(CurrentFileName, path, sizeof path)) return;
  char* separator = const_cast<char*>(LastSeparatorOrNull(path));
  if (!separator) return;
  char* dot = strrchr(separator, '.');
  if (dot) *dot = 0;
  *separator = 0;
  const char* arguments[] = {"java", "-cp", path[0] ? path : "/", separator + 1, nullptr};
  StartInTerminalOrSay(arguments);
}

void BuildAndRunKey(uint32_t) {
  // A new build replaces the messages that F7 and F8 go through.
  BuildRun.OutputMode = EditorMode::Normal;
  BuildRun.Followed = -1;
  // A save that failed, or was refused because the document is not the whole
  // file, has told the user so; the build goes on with the file as it is on
  // disk. A document without a name has no file to build.
  if (!SaveCurrentFile() && !CurrentFileName[0]) return;
  bool java = IsJavaName(CurrentFileName);
  if (LinuxTools())
    java ? BuildWithLinuxJava() : BuildWithGnuMake();
  else if (java)
    BuildWithJava();
  else
    BuildWithMake();
}
