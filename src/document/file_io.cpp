#include "document/file_io.h"

#include <algorithm>
#include <cstring>

#include "app/title.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "platform/platform.h"

char CurrentFileName[FileNameBytes];
char PreviousFileName[FileNameBytes];
uint8_t LineEndMode = 1;
uint8_t TabMode = 1;

static void ShowError(const char* text) { PlatformMessageBox(text, "Yoz", true); }

// ============================================================ Loading

// Reads up to `limit` bytes of `file` into the TextStore; returns the count.
static int32_t ReadInto(FILE* file, int32_t limit) {
  size_t total = 0;
  while (total < static_cast<size_t>(limit)) {
    size_t got = fread(TextStore + total, 1, static_cast<size_t>(limit) - total, file);
    if (got == 0) break;
    total += got;
  }
  return static_cast<int32_t>(total);
}

// The longest prefix of the `length` bytes read whose TAB-expanded size
// fits in the TextStore, so the text never reaches the ScratchArea.
static int32_t FittingPrefix(int32_t length, int32_t tabs) {
  int64_t expanded = static_cast<int64_t>(length) + tabs;
  while (expanded > TextCapacity) {
    length--;
    expanded -= TextStore[length] == '\t' ? 2 : 1;
  }
  return length;
}

// Expands every TAB into two spaces, from the end so each byte moves once.
static int32_t ExpandTabs(int32_t length, int32_t tabs) {
  int32_t total = length + tabs, write = total;
  for (int32_t read = length - 1; tabs > 0 && read >= 0; read--) {
    uint8_t byte = TextStore[read];
    if (byte == '\t') {
      TextStore[--write] = ' ';
      TextStore[--write] = ' ';
      tabs--;
    } else {
      TextStore[--write] = byte;
    }
  }
  return total;
}

// Splits the expanded text into lines and drops control bytes, in place.
// Returns false when the file has too many line ends.
static bool SplitIntoLines(int32_t length) {
  LineTable[0] = 0;
  LineCount = 1;
  int32_t write = 0;
  const uint8_t* text = TextStore;
  for (int32_t read = 0; read < length; read++) {
    uint8_t byte = text[read];
    if (byte >= 0x20) {
      TextStore[write++] = byte;
      continue;
    }
    bool lineEnd = byte == '\n' || (byte == '\r' && (read + 1 >= length || text[read + 1] != '\n'));
    if (!lineEnd) continue;
    if (LineCount >= MaxLineCount) return false;
    LineTable[LineCount++] = write;
  }
  LineTable[LineCount] = write;
  while (LineCount > 1 && LineTable[LineCount] == LineTable[LineCount - 1]) LineCount--;
  return true;
}

// Keeps the Cursor inside the document after a load.
static void BringCursorInside() {
  if (Cursor.Line < LineCount) return;
  Cursor.Line = LineCount - 1;
  const uint8_t* line = LineBytes(Cursor.Line);
  int32_t length = LineLength(Cursor.Line);
  int32_t end = length;
  while (end > 0 && line[end - 1] == ' ') end--;
  Cursor.Column = end > 0 ? end : length;
}

bool LoadDocument() {
  FILE* file = PlatformOpenFile(CurrentFileName, "rb");
  if (!file) file = PlatformOpenFile(CurrentFileName, "rb");
  if (!file) return false;

  // Whatever size the file claims, at most TextCapacity bytes are read; a
  // byte beyond them means the file is too big (also past 2 GiB).
  int32_t length = ReadInto(file, TextCapacity);
  bool tooBig = length == TextCapacity && fgetc(file) != EOF;
  int32_t tabs = static_cast<int32_t>(std::count(TextStore, TextStore + length, '\t'));
  int32_t fitting = FittingPrefix(length, tabs);
  if (fitting < length) {
    tooBig = true;
    tabs -= static_cast<int32_t>(std::count(TextStore + fitting, TextStore + length, '\t'));
    length = fitting;
  }
  if (tooBig) ShowError("WARNING: File is too big, so it will be truncated");

  TabMode = tabs > 0 ? 0 : 1;
  length = ExpandTabs(length, tabs);
  bool fits = SplitIntoLines(length);
  fclose(file);
  if (!fits) {
    ShowError("File has too many lines!");
    ResetDocument();
  }
  Highlight.State = HighlightNone;
  BringCursorInside();
  if (fits) UpdateTitle(false);
  return true;
}

// ============================================================ Saving

// A buffered writer over a stdio file that remembers any failure.
struct SaveWriter {
  FILE* File;
  bool Failed;
  size_t Used;
  uint8_t Buffer[1 << 16];

  void Flush() {
    if (Used && !Failed && fwrite(Buffer, 1, Used, File) != Used) Failed = true;
    Used = 0;
  }
  void Put(uint8_t byte) {
    if (Used == sizeof Buffer) Flush();
    Buffer[Used++] = byte;
  }
  void Write(const uint8_t* bytes, size_t count) {
    if (count >= sizeof Buffer) {
      Flush();
      if (!Failed && fwrite(bytes, 1, count, File) != count) Failed = true;
      return;
    }
    if (Used + count > sizeof Buffer) Flush();
    memcpy(Buffer + Used, bytes, count);
    Used += count;
  }
};

// Writes one line; in TAB mode its leading space pairs become TABs.
static void WriteLine(SaveWriter& out, int32_t line) {
  const uint8_t* bytes = LineBytes(line);
  int32_t length = LineLength(line), i = 0;
  if (TabMode == 0) {
    while (i < length && bytes[i] == ' ') {
      if (i + 1 < length && bytes[i + 1] == ' ') {
        out.Put('\t');
        i += 2;
      } else {
        out.Put(' ');
        i++;
      }
    }
  }
  out.Write(bytes + i, static_cast<size_t>(length - i));
  if (LineEndMode) out.Put('\r');
  out.Put('\n');
}

// Writes the whole document to an open file; false when anything failed.
static bool WriteDocument(FILE* file) {
  static SaveWriter out;
  out.File = file;
  out.Failed = false;
  out.Used = 0;
  for (int32_t line = 0; line < LineCount; line++) WriteLine(out, line);
  out.Flush();
  bool ok = !out.Failed && PlatformCommitFile(file);
  return (fclose(file) == 0) && ok;
}

bool SaveDocument() {
  // Write a complete new file beside the old one, then put it in its place,
  // so a failed save never destroys the old file.
  char temporary[FileNameBytes + 16];
  snprintf(temporary, sizeof temporary, "%s.yoz~", CurrentFileName);
  bool inPlace = false;
  FILE* file = CurrentFileName[0] ? PlatformOpenFile(temporary, "wb") : nullptr;
  if (!file && CurrentFileName[0]) {
    // No room for a file beside it: write in place, as the only way left.
    inPlace = true;
    file = PlatformOpenFile(CurrentFileName, "wb");
  }
  if (!file) {
    ShowError("ERROR: Could not save file!");
    return false;
  }
  bool ok = WriteDocument(file);
  if (!inPlace) {
    ok = ok && PlatformReplaceFile(temporary, CurrentFileName);
    if (!ok) PlatformRemoveFile(temporary);
  }
  if (!ok) {
    ShowError("ERROR: Could not save file!");
    return false;
  }
  UpdateTitle(false);
  return true;
}

void ResetFileState() {
  CurrentFileName[0] = PreviousFileName[0] = 0;
  LineEndMode = 1;
  TabMode = 1;
}
