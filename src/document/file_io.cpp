#include "document/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/byte_scan.h"
#include "document/history.h"
#include "document/refusals.h"
#include "document/status_message.h"
#include "document/text_format.h"
#include "document/text_change.h"
#include "document/text_store.h"
#include "document/title.h"
#include "platform/front_end.h"
#include "platform/paths.h"
#include "platform/services.h"

SaveFormatValues SaveFormat;
FileValues DocumentFile;

static void ShowError(const char* text) { Refuse(text); }

// ============================================================ Loading

// The file is read in blocks straight into the TextStore, at the end of the
// text so far, and each block is turned into document text in place while
// it is still in the cache: TABs and every other byte stay, line ends become
// LineTable entries, other control bytes are dropped. One pass over the
// text, and the text can never grow past the TextStore into the ScratchArea.
constexpr size_t ReadBlockBytes = size_t{1} << 18;

// Where a block's bytes stand when the store has no room for them (the last
// block of a file too big for the store), and the bytes read after the
// text is full. Untouched by an ordinary load.
static uint8_t Staging[ReadBlockBytes];

struct LoadProgress {
  int32_t Input;     // file bytes taken so far
  int32_t Write;     // text bytes written so far
  int32_t Tabs;      // TAB bytes taken so far
  int32_t Dropped;   // control bytes dropped so far (not TAB, CR or LF)
  bool AfterCr;      // the byte taken last was a CR
  uint8_t Ends;      // LineEndKind bits of every line end taken
  uint8_t FirstEnd;  // the LineEndKind of the first line end, 0 before one
  bool Full;         // the text reached the end of the TextStore
  bool TooManyLines;
  bool ReadError;    // a read failed before the end of the file
};

// The bytes of a block not taken yet: in the TextStore at or above the
// write position, or in Staging.
struct BlockBytes {
  uint8_t* Next;
  uint8_t* End;
};

// Ends a line at the current text position; false when the table is full.
static bool EndLine(LoadProgress& load) {
  if (LineCount >= MaxLineCount) {
    load.TooManyLines = true;
    return false;
  }
  LineTable[LineCount++] = load.Write;
  return true;
}

// The kinds of line end a file may use, as bits.
enum LineEndKind : uint8_t { CrLfEnd = 1, LfEnd = 2, CrEnd = 4 };

static void NoteLineEnd(LoadProgress& load, uint8_t kind) {
  load.Ends |= kind;
  if (!load.FirstEnd) load.FirstEnd = kind;
}

// A CR is a line end of its own unless an LF follows it.
static void EndCrAlone(LoadProgress& load) {
  if (load.AfterCr) NoteLineEnd(load, CrEnd);
  load.AfterCr = false;
}

// Turns one control byte into text; false when loading must stop.
static bool TakeControlByte(LoadProgress& load, uint8_t byte) {
  bool afterCr = load.AfterCr;
  if (byte == '\n') NoteLineEnd(load, afterCr ? CrLfEnd : LfEnd);
  else if (afterCr) NoteLineEnd(load, CrEnd);
  load.AfterCr = byte == '\r';
  if (byte == '\t') {
    // A TAB stays a TAB: the layout shows it up to its tab stop.
    if (TextCapacity - load.Write < 1) {
      load.Full = true;
      return false;
    }
    TextStore[load.Write++] = '\t';
    load.Tabs++;
  } else if (byte == '\r' || (byte == '\n' && !afterCr)) {
    // A CR ends a line; the LF of a CR LF pair adds nothing.
    return EndLine(load);
  } else if (byte != '\n') {
    load.Dropped++;
  }
  return true;
}

// Takes the bytes of one block; stops early when the text is full or the
// file has too many lines, with `block` at the bytes not taken.
static void TakeBlock(LoadProgress& load, BlockBytes& block) {
  while (block.Next < block.End) {
    uint8_t* control = block.Next + (FindControlByte(block.Next, block.End) - block.Next);
    size_t run = static_cast<size_t>(control - block.Next);
    uint8_t* to = TextStore + load.Write;
    if (run) {
      size_t room = static_cast<size_t>(TextCapacity - load.Write);
      if (run > room) {
        memmove(to, block.Next, room);
        load.Write += static_cast<int32_t>(room);
        load.Input += static_cast<int32_t>(room);
        block.Next += room;
        load.Full = true;
        return;
      }
      if (to != block.Next) memmove(to, block.Next, run);
      load.Write += static_cast<int32_t>(run);
      EndCrAlone(load);
      load.Input += static_cast<int32_t>(run);
      block.Next = control;
      if (control == block.End) break;
    }
    if (!TakeControlByte(load, *block.Next)) return;
    load.Input++;
    block.Next++;
  }
}

// Whether a TAB stands among the next `length` file bytes (the rest of the
// bytes a load reads, after the text is full): the TAB mode counts them.
static bool TabAmong(FILE* file, const BlockBytes& rest, int64_t length) {
  if (memchr(rest.Next, '\t', static_cast<size_t>(rest.End - rest.Next))) return true;
  while (length > 0) {
    size_t got = fread(Staging, 1, static_cast<size_t>(std::min<int64_t>(length, sizeof Staging)), file);
    if (got == 0) return false;
    if (memchr(Staging, '\t', got)) return true;
    length -= static_cast<int64_t>(got);
  }
  return false;
}

// Reads the whole file (at most TextCapacity bytes of it) into the document.
// Returns whether the file was too big to load whole.
static bool ReadDocument(FILE* file, LoadProgress& load) {
  // Unbuffered, the stream reads each block straight to where it is asked.
  setvbuf(file, nullptr, _IONBF, 0);
  LineTable[0] = 0;
  LineCount = 1;
  BackLines = 0;
  load = {};
  int64_t read = 0;  // file bytes read
  while (!load.Full && !load.TooManyLines && read < TextCapacity) {
    size_t want = std::min(ReadBlockBytes, static_cast<size_t>(TextCapacity - read));
    bool inStore = want <= static_cast<size_t>(TextCapacity - load.Write);
    uint8_t* at = inStore ? TextStore + load.Write : Staging;
    // A store the system cannot back any further is as full as a small one.
    if (inStore && !PlatformCommitBlock(at, want)) {
      load.Full = true;
      if (load.Tabs == 0 && TabAmong(file, BlockBytes{Staging, Staging}, TextCapacity - read)) load.Tabs = 1;
      return true;
    }
    size_t got = fread(at, 1, want, file);
    read += static_cast<int64_t>(got);
    int32_t before = load.Input;
    BlockBytes block = {at, at + got};
    TakeBlock(load, block);
    if (load.TooManyLines) return false;
    if (load.Full) {
      // The text is full, but the TAB mode still counts every TAB read.
      if (load.Tabs == 0 && TabAmong(file, block, TextCapacity - read)) load.Tabs = 1;
      return true;
    }
    // A short read is the end of the file only when the stream says so: a
    // failing disk or a dropped share must not pass for a shorter file.
    if (got < want || load.Input == before) {
      load.ReadError = ferror(file) != 0;
      return false;
    }
  }
  // Whatever size the file claims, a byte beyond those taken means it is too
  // big (also past 2 GiB).
  if (fgetc(file) != EOF) return true;
  load.ReadError = ferror(file) != 0;
  return false;
}

// Closes the text: the end entry. The empty line after the file's last line
// end is no line of its own (a save writes that line end again); empty
// lines before it are the file's and stay.
static void FinishLines(int32_t length) {
  LineTable[LineCount] = length;
  if (LineCount > 1 && LineTable[LineCount] == LineTable[LineCount - 1]) LineCount--;
}

// The line ends a save writes follow the file's first; a file that ends its
// lines in more than one way is told that the save makes them one. A file
// without a line end keeps the mode.
static void TakeLineEndMode(const LoadProgress& load, const char* path) {
  if (!load.FirstEnd) return;
  bool one = load.Ends == CrLfEnd || load.Ends == LfEnd;
  SaveFormat.LineEndMode = one && load.Ends == CrLfEnd;
  if (one) return;
  char message[StatusMessageBytes];
  const char* what = load.Ends == CrEnd ? "CR line ends" : "mixed line ends";
  snprintf(message, sizeof message, "%s has %s: saving writes LF throughout", NamePartOf(path), what);
  ShowStatusMessage(message);
}

FILE* OpenDocumentFile(const char* path) { return PlatformOpenFile(path, "rb"); }

// What the last load took in, for KeepLoadOutcome.
static LoadProgress LastLoad;

// Says that the load stopped at a failed read, and how much it brought in.
static void ShowReadError(const char* path, int32_t taken) {
  char text[FileNameBytes + 128];
  snprintf(text, sizeof text, "ERROR: %s could not be read whole: only its first %d bytes were loaded.", path, taken);
  ShowError(text);
}

// Says that the load dropped bytes a save would not write back.
static void ShowDropped(const char* path, int32_t dropped) {
  char text[FileNameBytes + 128];
  snprintf(text, sizeof text,
           "%s holds %d bytes that cannot be shown (NUL or control characters); saving will drop them", path,
           dropped);
  ShowError(text);
}

LoadResult LoadOpenedDocument(FILE* file, const char* path) {
  BeginNewText();
  LoadProgress& load = LastLoad;
  bool tooBig = ReadDocument(file, load);
  fclose(file);
  if (!tooBig && !load.TooManyLines) EndCrAlone(load);
  SaveFormat.TabMode = load.Tabs > 0 ? 0 : 1;
  // The document is whole again before a message box lets the window
  // procedure run.
  if (load.TooManyLines) ResetDocument();
  else FinishLines(load.Write);
  TakeLineEndMode(load, path);
  TextFormat.Encoding = EncodingOfText(TextStore, TextLength());
  if (tooBig) ShowError("WARNING: File is too big, so it will be truncated. It will not be saved over.");
  if (load.TooManyLines) {
    ShowError("File has too many lines!");
    return LoadResult::TooManyLines;
  }
  if (load.ReadError) ShowReadError(path, load.Input);
  if (load.Dropped) ShowDropped(path, load.Dropped);
  if (load.ReadError) return LoadResult::ReadFailed;
  return tooBig ? LoadResult::Truncated : LoadResult::Loaded;
}

LoadResult LoadDocument(const char* path) {
  FILE* file = OpenDocumentFile(path);
  return file ? LoadOpenedDocument(file, path) : LoadResult::NotOpened;
}

// ============================================================ Saving

// A buffered writer over a stdio file that remembers any failure. Its
// blocks of 1 MiB go to the system's write call as they are: the stream
// itself is unbuffered. The stream's error flag counts as well as the
// count fwrite returns: some unbuffered streams report a failed write only
// there.
struct SaveWriter {
  FILE* File;
  bool Failed;
  size_t Used;
  int64_t Total;  // bytes handed to the file
  uint8_t Buffer[1 << 20];

  void Flush() {
    if (Used && !Failed && (fwrite(Buffer, 1, Used, File) != Used || ferror(File))) Failed = true;
    Total += static_cast<int64_t>(Used);
    Used = 0;
  }
  void Put(uint8_t byte) {
    if (Used == sizeof Buffer) Flush();
    Buffer[Used++] = byte;
  }
  void Write(const uint8_t* bytes, size_t count) {
    if (count >= sizeof Buffer) {
      Flush();
      if (!Failed && (fwrite(bytes, 1, count, File) != count || ferror(File))) Failed = true;
      Total += static_cast<int64_t>(count);
      return;
    }
    if (Used + count > sizeof Buffer) Flush();
    memcpy(Buffer + Used, bytes, count);
    Used += count;
  }
};

// Writes one line as its bytes are.
static void WriteLine(SaveWriter& out, int32_t line) {
  out.Write(LineBytes(line), static_cast<size_t>(LineLength(line)));
  if (SaveFormat.LineEndMode) out.Put('\r');
  out.Put('\n');
}

// The length of the file a save writes.
static int64_t SavedLength() { return TextLength() + int64_t{LineCount} * (SaveFormat.LineEndMode ? 2 : 1); }

// What one writer of the document uses: a save and a copy each have their
// own, so that a copy can be written while a save waits on a message box.
struct WriteSlot {
  SaveSession Save;
  SaveWriter Out;
};

// Writes the whole document; false when any write failed.
static bool WriteDocument(SaveWriter& out, FILE* file, int64_t length) {
  setvbuf(file, nullptr, _IONBF, 0);
  out.File = file;
  out.Failed = false;
  out.Used = 0;
  out.Total = 0;
  for (int32_t line = 0; line < LineCount; line++) WriteLine(out, line);
  out.Flush();
  return !out.Failed && out.Total == length;
}

// The platform writes the text beside the file and puts it in place, or
// rewrites the file with its old bytes kept until the new ones are safe:
// a failed write never hurts the old file.
static bool WriteDocumentFile(const char* path, WriteSlot& slot) {
  int64_t length = SavedLength();
  if (!PlatformBeginSave(path, length, &slot.Save)) return false;
  errno = 0;  // what a failed write leaves is the reason the platform reports
  bool written = WriteDocument(slot.Out, slot.Save.File, length);
  bool saved = PlatformEndSave(&slot.Save, written);
  if (slot.Save.OldTextLeftInBackup) {
    std::string text = std::string("The old text of the file is kept in ") + slot.Save.Backup;
    ShowError(text.c_str());
  }
  return saved;
}

bool SaveDocument(const char* path) {
  static WriteSlot slot;
  char message[StatusMessageBytes];
  if (!WriteDocumentFile(path, slot)) {
    snprintf(message, sizeof message, "Could not save %s", NamePartOf(path));
    ShowStatusMessage(message);
    std::string text = "ERROR: Could not save file!";
    if (slot.Save.Reason[0]) text += std::string(" (") + slot.Save.Reason + ")";
    ShowError(text.c_str());
    return false;
  }
  DocumentFile.Whole = true;
  MarkHistorySaved();
  snprintf(message, sizeof message, "Saved %s, %d line%s", NamePartOf(path), LineCount, LineCount == 1 ? "" : "s");
  ShowStatusMessage(message);
  return true;
}

bool WriteDocumentCopy(const char* path) {
  static WriteSlot slot;
  return WriteDocumentFile(path, slot);
}

void KeepLoadOutcome(LoadResult result, const char* path) {
  DocumentFile.Outcome = result;
  DocumentFile.Taken = result == LoadResult::NotOpened ? 0 : LastLoad.Input;
  DocumentFile.Dropped = result == LoadResult::NotOpened ? 0 : LastLoad.Dropped;
  switch (result) {
    // Dropped bytes would be gone from the file after a save.
    case LoadResult::Loaded: DocumentFile.Whole = LastLoad.Dropped == 0; break;
    case LoadResult::Truncated:
    case LoadResult::ReadFailed:
    case LoadResult::TooManyLines: DocumentFile.Whole = false; break;
    // An existing file that could not be read is not in the document; a
    // new name is, as an empty file.
    case LoadResult::NotOpened: DocumentFile.Whole = !PlatformPathExists(path); break;
  }
}

// "its last 1200 bytes", "all of its 5000 bytes", ...: what a save over the
// file of CurrentFileName would lose of it, now `size` bytes long (-1: not
// known).
static void DescribeLoss(int64_t size, char* out, size_t capacity) {
  const FileValues& file = DocumentFile;
  long long rest = size > file.Taken ? static_cast<long long>(size - file.Taken) : -1;
  long long dropped = file.Dropped;
  bool all = file.Outcome == LoadResult::NotOpened || file.Outcome == LoadResult::TooManyLines;
  if (all && size >= 0) snprintf(out, capacity, "all of its %lld bytes", static_cast<long long>(size));
  else if (all) snprintf(out, capacity, "all of its text");
  else if (rest > 0 && dropped)
    snprintf(out, capacity, "its last %lld bytes and %lld bytes that cannot be shown", rest, dropped);
  else if (rest > 0) snprintf(out, capacity, "its last %lld bytes", rest);
  else if (dropped) snprintf(out, capacity, "its %lld bytes that cannot be shown", dropped);
  else snprintf(out, capacity, "the part of it that was not read");
}

bool ReplacesPartialFile(const char* path, char* question) {
  if (DocumentFile.Whole || !CurrentFileName[0] || !PlatformSameFile(path, CurrentFileName)) return false;
  char loss[160];
  DescribeLoss(PlatformFileSize(CurrentFileName), loss, sizeof loss);
  snprintf(question, QuestionBytes, "%s was not loaded whole: %s will be lost. Replace it?", CurrentFileName, loss);
  return true;
}

bool SaveCurrentFile() {
  if (!DocumentFile.Whole) {
    ShowError("The file was not loaded whole, so it is not saved over!");
    return false;
  }
  if (!SaveDocument(CurrentFileName)) return false;
  UpdateTitle(false);
  return true;
}

void ResetFileState() {
  CurrentFileName[0] = PreviousFileName[0] = 0;
  SaveFormat = {};
  SaveFormat.LineEndMode = PlatformNewLinesCrLf();
  DocumentFile = {};
}
