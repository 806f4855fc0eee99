#include "buildrun/output_panel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "buildrun/linux_tools.h"
#include "buildrun/work_buffer.h"
#include "document/cell_layout.h"
#include "document/file_io.h"
#include "document/status_message.h"
#include "document/text_store.h"
#include "document/title.h"
#include "editing/cursor.h"
#include "editing/line_scan.h"
#include "input/input.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screen/panel_composer.h"
#include "screen/refusal_boxes.h"

constexpr int32_t OutputRows = 16;  // text rows of the output panel
// The widest content that keeps 16 rows and the frame in the PanelBuffer:
// 18 rows of w + 5 bytes and the zero.
constexpr int32_t WidestOutput = (PanelBufferBytes - 1) / (OutputRows + 2) - 5;
static_assert((OutputRows + 2) * (WidestOutput + 5) + 1 <= PanelBufferBytes);
constexpr char CutMark = '\xAF';  // "»": the line goes on past the panel

struct OutputValues {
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
  // What relative names in the messages are read against: the build's
  // folder first, then those make said it entered.
  std::vector<std::string> Folders;
};
static OutputValues Kept;

void ResetOutputPanel() { Kept = {}; }

void ForgetOutput() {
  Kept.OutputMode = EditorMode::Normal;
  Kept.Followed = -1;
}

// ============================================================ The cleaned text

CleanedText CleanIntoWorkBuffer(const char* text) {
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
  const char* text = Kept.Output;
  int32_t length = Kept.OutputLength;
  int32_t breaks = static_cast<int32_t>(std::count(text, text + length, '\n'));
  return breaks + 1 - (length > 0 && text[length - 1] == '\n' ? 1 : 0);
}

static OutputLine OutputLineAt(int32_t index) {
  const char* line = Kept.Output;
  const char* end = line + Kept.OutputLength;
  for (int32_t i = 0; i < index && line < end; ++i) line = std::find(line, end, '\n') + 1;
  line = std::min(line, end);
  return {line, static_cast<int32_t>(std::find(line, end, '\n') - line)};
}

struct MessagePlace {
  bool Found = false;
  int32_t Line = 0;
  int32_t Column = 0;   // 1-based; 0 when the message names none
  int32_t NameEnd = 0;  // the cells before this one name the file
};
static MessagePlace MessagePlaceIn(const char* cells, int32_t count, EditorMode mode);

// Whether the output's line `index` names a line of the file.
static bool IsMessage(int32_t index) {
  OutputLine line = OutputLineAt(index);
  return MessagePlaceIn(line.Text, line.Length, Kept.OutputMode).Found;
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
  int32_t widest = std::max(Kept.Longest, static_cast<int32_t>(strlen(more)));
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
  ShowPanel(text.Text(), Kept.OutputMode);
  int32_t stride = width + 5;
  int32_t barRow = std::clamp(barLine - top, 0, rows - 1);
  Panel.FieldRange = {width + 7 + barRow * stride, 2 * width + 7 + barRow * stride};
  Kept.Width = width;
  Kept.TopLine = top;
  Kept.LastBarStart = width + 7 + (rows - 1) * stride;
}

// The bar starts on the first line that names a line of the file (the
// tool's echo of the file's name is no message).
void ShowNewOutput(const CleanedText& cleaned, EditorMode mode, const std::vector<std::string>& folders) {
  Kept.Folders = folders;
  memcpy(Kept.Output, WorkBuffer, static_cast<size_t>(cleaned.Length) + 1);
  Kept.OutputLength = cleaned.Length;
  Kept.Longest = cleaned.Longest;
  Kept.OutputMode = mode;
  Kept.Followed = -1;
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
  place.NameEnd = remembered - 1;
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
      place.NameEnd = i;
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

// ---- Messages that name another file

static MessageFileOpener FileOpener = nullptr;  // set by the frame loop, kept across resets

void SetMessageFileOpener(MessageFileOpener open) { FileOpener = open; }

static bool IsFile(const std::string& path) {
  return !path.empty() && PlatformPathExists(path.c_str()) && !PlatformIsFolder(path.c_str());
}

static bool IsAbsolute(const std::string& name) {
  return !name.empty() && (IsFolderSeparator(name[0]) || (name.size() > 2 && name[1] == ':'));
}

// The file `name` stands for: itself when absolute, else the first of the
// build's folders that holds it; "" when none does.
static std::string FileNamed(const std::string& name) {
  if (IsAbsolute(name)) return IsFile(name) ? name : "";
  for (const std::string& folder : Kept.Folders) {
    // Joined by the separator the folder's own path uses.
    size_t last = folder.find_last_of("/\\");
    std::string path = folder;
    if (path.empty() || !IsFolderSeparator(path.back())) path += last == std::string::npos ? '/' : folder[last];
    if (IsFile(path + name)) return path + name;
  }
  return "";
}

// The file's name as the message writes it: the cells before its place.
static std::string NameWritten(const char* cells, const MessagePlace& place) {
  std::string name(cells, static_cast<size_t>(place.NameEnd));
  name.erase(0, name.find_first_not_of(' '));
  return name;
}

// The file a message names as it is on disk: its name before the place,
// the name after "from " (gcc's "In file included from a.h:3:") or the
// makefile after make's "*** [" ("make: *** [Makefile:3: a] Error 1");
// "" when none is a file.
static std::string MessageFile(const char* cells, const MessagePlace& place) {
  std::string name = NameWritten(cells, place);
  std::string file = FileNamed(name);
  for (const char* lead : {"from ", "*** ["}) {
    size_t at = name.rfind(lead);
    if (file.empty() && at != std::string::npos) file = FileNamed(name.substr(at + strlen(lead)));
  }
  return file;
}

// Whether `path` is the document's file; names compare without regard to
// case where the Windows tools run, as their file system does.
static bool IsCurrentFile(const std::string& path) {
  char full[FileNameBytes];
  if (!PlatformFullPath(path.c_str(), full, sizeof full)) return false;
  if (LinuxTools()) return strcmp(full, CurrentFileName) == 0;
  auto fold = [](char c) { return tolower(static_cast<uint8_t>(c)); };
  size_t i = 0;
  while (full[i] && fold(full[i]) == fold(CurrentFileName[i])) ++i;
  return fold(full[i]) == fold(CurrentFileName[i]);
}

// Loads `path` in place of the document, which is saved first when it was
// changed. False when it was not loaded; the status line says why.
static bool OpenMessageFile(const std::string& path) {
  std::string name = NamePartOf(path.c_str());
  const char* refusal = !Modified              ? nullptr
                        : !DocumentFile.Whole  ? ": this file was not loaded whole, so it is not saved over"
                        : !SaveCurrentFile()   ? ": this file could not be saved"
                                               : nullptr;
  ShowRefusals();  // why a save failed
  if (refusal) {
    ShowStatusMessage("Not opened " + name + refusal);
    return false;
  }
  return FileOpener && FileOpener(path.c_str());
}

// The Cursor to `place`, in the file the message on `line` names when that
// is another than the document's. False when that file was not opened.
static bool GoToMessage(const OutputLine& line, const MessagePlace& place) {
  MessagePlace full = MessagePlaceIn(line.Text, line.Length, Kept.OutputMode);
  std::string file = full.Found ? MessageFile(line.Text, full) : "";
  if (!file.empty() && !IsCurrentFile(file) && !OpenMessageFile(file)) return false;
  MoveCursorTo(place);
  return true;
}

// Moves the Cursor to the place the selected row names, if it names one,
// and remembers that message as the one last followed.
static void FollowSelectedMessage(EditorMode mode) {
  const char* cells = Panel.Buffer + Panel.FieldRange.Start;
  MessagePlace place = MessagePlaceIn(cells, Kept.Width, mode);
  if (!place.Found) return;
  int32_t row = (Panel.FieldRange.Start - (Kept.Width + 7)) / (Kept.Width + 5);
  if (!GoToMessage(OutputLineAt(Kept.TopLine + row), place)) return;
  int32_t message = MessageOfLine(Kept.TopLine + row);
  if (message >= 0) Kept.Followed = message;
}

// F8 and Shift+F8: the next or previous message of the last output, the
// first or last when none has been followed yet.
static void StepThroughMessages(int32_t step) {
  int32_t count = Kept.OutputMode == EditorMode::Normal ? 0 : MessageCount();
  if (count == 0) return ShowStatusMessage("No build messages");
  int32_t message = Kept.Followed < 0 ? (step > 0 ? 0 : count - 1)
                                          : std::clamp(Kept.Followed + step, 0, count - 1);
  OutputLine line = OutputLineAt(LineOfMessage(message));
  if (!GoToMessage(line, MessagePlaceIn(line.Text, line.Length, Kept.OutputMode))) return;
  Kept.Followed = message;
  char status[40];
  snprintf(status, sizeof status, "message %d of %d", message + 1, count);
  ShowStatusMessage(status);
}

std::vector<BuildMessage> BuildMessages() {
  std::vector<BuildMessage> messages;
  if (Kept.OutputMode == EditorMode::Normal) return messages;
  for (int32_t index = 0, rows = OutputRowCount(); index < rows; ++index) {
    OutputLine line = OutputLineAt(index);
    MessagePlace place = MessagePlaceIn(line.Text, line.Length, Kept.OutputMode);
    if (!place.Found) continue;
    std::string file = MessageFile(line.Text, place);
    messages.push_back({file.empty() ? NameWritten(line.Text, place) : file, place.Line, place.Column});
  }
  return messages;
}

void NextMessageKey(uint32_t) { StepThroughMessages(1); }
void PreviousMessageKey(uint32_t) { StepThroughMessages(-1); }

void ShowLastOutputKey(uint32_t) {
  if (Kept.OutputMode == EditorMode::Normal) return ShowStatusMessage("No build output to show");
  int32_t line = Kept.Followed >= 0 ? LineOfMessage(Kept.Followed) : LineOfMessage(0);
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
    int32_t stride = Kept.Width + 5;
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
        if (bar.Start > Kept.Width + 7) bar = {bar.Start - stride, bar.End - stride};
        break;
      case Key::Down:
        if (bar.Start < Kept.LastBarStart) bar = {bar.Start + stride, bar.End + stride};
        break;
      default:
        break;
    }
  }
}

