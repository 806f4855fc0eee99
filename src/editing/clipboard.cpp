#include "editing/clipboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/byte_scan.h"
#include "document/cell_layout.h"
#include "document/edit.h"
#include "document/line_gaps.h"
#include "document/status_message.h"
#include "document/text_change.h"
#include "document/text_format.h"
#include "document/text_store.h"
#include "document/utf8.h"
#include "editing/cursor.h"
#include "editing/highlight_text.h"
#include "editing/internal_buffer.h"
#include "editing/line_scan.h"
#include "platform/front_end.h"


// The clipboard's text is the document's: Unicode from a UTF-8 document.
static ClipboardEncoding DocumentText() {
  return TextFormat.Encoding == TextEncoding::Utf8 ? ClipboardEncoding::Utf8 : ClipboardEncoding::Cp437;
}

// "Copied 3 lines", "Pasted 1 line" on the status line.
static void SayLines(const char* done, int64_t lines) {
  char message[64];
  snprintf(message, sizeof message, "%s %lld line%s", done, static_cast<long long>(lines), lines == 1 ? "" : "s");
  ShowStatusMessage(message);
}

static void SayCopied(bool copied, int64_t lines) {
  if (copied)
    SayLines("Copied", lines);
  else
    ShowStatusMessage("Could not copy: the clipboard is not available");
}

// ---- Ctrl+C ----------------------------------------------------------------

// Whole lines, each followed by CR LF, the last one too.
static void WriteLinesWithEnds(uint8_t* target, const void* context) {
  auto* shape = static_cast<const HighlightShape*>(context);
  for (int32_t line = shape->Top; line <= shape->Bottom; line++) {
    int32_t length = LineLength(line);
    memcpy(target, LineBytes(line), static_cast<size_t>(length));
    target[length] = '\r';
    target[length + 1] = '\n';
    target += length + 2;
  }
}

// A column block's rows, each as wide as the block (a TAB's cells and the
// blanks beyond a line's end as spaces), with CR LF between them.
static void WriteBlockRows(uint8_t* target, const void* context) {
  auto* shape = static_cast<const HighlightShape*>(context);
  for (int32_t line = shape->Top; line <= shape->Bottom; line++) {
    if (line > shape->Top) {
      *target++ = '\r';
      *target++ = '\n';
    }
    target += ColumnRow(*shape, line, target);
  }
}

// The clipboard gets what is highlighted: the span, the lines from the
// first to the last whole, or the column block's rows. False (with the
// reason on the status line) when nothing could be copied.
bool CopyHighlightToClipboard() {
  HighlightShape shape = ShapeOf(Highlight);
  int64_t rows = int64_t{shape.Bottom} - shape.Top + 1;
  bool copied = false;
  switch (shape.Kind) {
    case ShapeKind::Span: {
      HighlightRow row = HighlightedRow(shape, shape.Top);
      copied = PlatformClipboardSet(row.Bytes, static_cast<size_t>(row.Length), DocumentText());
      rows = 1;
      break;
    }
    case ShapeKind::LineBlock: {
      int64_t length = HighlightedBytes(shape) + 2 * rows;
      copied = PlatformClipboardWrite(static_cast<size_t>(length), WriteLinesWithEnds, &shape, DocumentText());
      break;
    }
    case ShapeKind::ColumnBlock: {
      int64_t length = HighlightedBytes(shape) + 2 * (rows - 1);
      if (length > TextCapacity) {
        char message[120];
        snprintf(message, sizeof message, "Could not copy: the column block is %lld bytes, more than the %ld a copy holds",
                 static_cast<long long>(length), static_cast<long>(TextCapacity));
        ShowStatusMessage(message);
        return false;
      }
      copied = PlatformClipboardWrite(static_cast<size_t>(length), WriteBlockRows, &shape, DocumentText());
      break;
    }
  }
  SayCopied(copied, rows);
  return copied;
}

void CopyToClipboardKey(uint32_t) {
  if (HighlightExists()) CopyHighlightToClipboard();
}

// ---- Ctrl+V ----------------------------------------------------------------

// A clipboard text as the document will hold it: CR LF, CR and LF each end
// a line (other programs end lines either way), every other byte stays (a
// TAB too: the layout shows it up to its tab stop). A text that ends in a line end is whole lines:
// that last line end makes no empty line after them.
struct ClipboardText {
  const uint8_t* Bytes;
  size_t Length;  // without the last line end of whole lines
  int64_t Lines;  // 1 + the number of line ends within Length
  int64_t Width;  // the bytes it becomes, line ends aside
  bool WholeLines;
};

// How often each byte value occurs, and how often a CR has an LF after it,
// is all the measure needs; counted without a branch per byte, sixteen byte
// counters at a time.
static ClipboardText Measure(const uint8_t* bytes, size_t length) {
  int64_t crs = 0, lfs = 0, pairs = 0;
  size_t i = 0;
#ifdef YOZ_VECTOR_SSE2
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  // Adds up a vector of byte counters.
  auto sum = [&](__m128i counters) {
    __m128i halves = _mm_sad_epu8(counters, zero);
    return static_cast<int64_t>(_mm_cvtsi128_si64(halves) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
  };
  // The byte after each of the sixteen is read too, so the loop stops one
  // byte early.
  while (i + 17 <= length) {
    // A byte counter holds at most 255 before it is added up.
    __m128i crCount = zero, lfCount = zero, pairCount = zero;
    for (int block = 0; block < 255 && i + 17 <= length; block++, i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 1));
      __m128i isCr = _mm_cmpeq_epi8(v, cr);
      crCount = _mm_sub_epi8(crCount, isCr);
      lfCount = _mm_sub_epi8(lfCount, _mm_cmpeq_epi8(v, lf));
      pairCount = _mm_sub_epi8(pairCount, _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lf)));
    }
    crs += sum(crCount);
    lfs += sum(lfCount);
    pairs += sum(pairCount);
  }
#endif
  for (; i < length; i++) {
    crs += bytes[i] == '\r';
    lfs += bytes[i] == '\n';
    pairs += bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n';
  }
  return {bytes, length, 1 + crs + lfs - pairs, static_cast<int64_t>(length) - crs - lfs, false};
}

// Whole lines when the text ends in a line end: measured without it.
static ClipboardText MeasureClipboard(const uint8_t* bytes, size_t length) {
  if (length == 0 || (bytes[length - 1] != '\n' && bytes[length - 1] != '\r')) return Measure(bytes, length);
  size_t end = length - (length >= 2 && bytes[length - 2] == '\r' && bytes[length - 1] == '\n' ? 2 : 1);
  ClipboardText text = Measure(bytes, end);
  text.WholeLines = true;
  return text;
}

// Takes the control byte at `at`: a CR or an LF begins a new line
// (recorded in `starts` when given) unless the LF is the second half of CR
// LF, any other byte stays.
static inline void TakeControl(const ClipboardText& text, const uint8_t* at, uint8_t*& out, uint8_t* begin,
                               int32_t*& starts) {
  uint8_t b = *at;
  if (b == '\r' || b == '\n') {
    bool secondHalf = b == '\n' && at > text.Bytes && at[-1] == '\r';
    if (starts && !secondHalf) *starts++ = static_cast<int32_t>(out - begin);
  } else {
    *out++ = b;
  }
}

// Writes the converted text (exactly text.Width bytes); when `starts` is
// given, each line end begins a new line there. Sixteen bytes at a time are
// stored whole while that stays inside the output, and only the control
// bytes are looked at one by one.
static void Convert(const ClipboardText& text, uint8_t* out, int32_t* starts) {
  uint8_t* begin = out;
  [[maybe_unused]] uint8_t* outEnd = out + text.Width;
  if (starts) *starts++ = 0;
  const uint8_t *p = text.Bytes, *end = text.Bytes + text.Length;
#ifdef YOZ_VECTOR_SSE2
  const __m128i space = _mm_set1_epi8(0x20);
  while (end - p >= 16 && outEnd - out >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned printable = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, space), v)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    if (printable == 0xFFFF) {
      p += 16;
      out += 16;
      continue;
    }
    int run = LowestBit(~printable & 0xFFFF);
    p += run;
    out += run;
    TakeControl(text, p++, out, begin, starts);
  }
#endif
  while (p < end) {
    const uint8_t* control = FindControlByte(p, end);
    memcpy(out, p, static_cast<size_t>(control - p));
    out += control - p;
    if (control == end) break;
    p = control + 1;
    TakeControl(text, control, out, begin, starts);
  }
}

static void WriteClipboardLines(uint8_t* target, int32_t* starts, const void* context) {
  Convert(*static_cast<const ClipboardText*>(context), target, starts);
}

// One line goes into the Cursor's line at its column; several, or whole
// lines, go in as whole lines before it. The Cursor stays.
static bool PasteText(const ClipboardText& text) {
  if (text.Lines == 1 && !text.WholeLines) {
    uint8_t* gap = OpenInLine(Cursor.Line, LineByteOfCell(Cursor.Line, Cursor.Column), text.Width);
    if (gap) Convert(text, gap, nullptr);
    return gap != nullptr;
  }
  return InsertLineRun(Cursor.Line, text.Width, text.Lines, WriteClipboardLines, &text);
}

// A UTF-8 document stays valid UTF-8: a byte of the system's text that
// starts no valid sequence comes in as U+FFFD.
static std::string ValidUtf8(const uint8_t* bytes, size_t length) {
  std::string out;
  for (size_t at = 0; at < length;) {
    Utf8Char c = DecodeUtf8(bytes + at, static_cast<int64_t>(length - at));
    if (c.Valid) out.append(reinterpret_cast<const char*>(bytes + at), static_cast<size_t>(c.Length));
    else out += "\xEF\xBF\xBD";
    at += static_cast<size_t>(c.Length);
  }
  return out;
}

void PasteClipboardKey(uint32_t) {
  size_t length = 0, unmapped = 0;
  const uint8_t* bytes = PlatformClipboardGet(&length, DocumentText(), &unmapped);
  if (!bytes) return;
  std::string mended;
  if (DocumentText() == ClipboardEncoding::Utf8 && !IsValidUtf8(bytes, static_cast<int64_t>(length))) {
    mended = ValidUtf8(bytes, length);
    bytes = reinterpret_cast<const uint8_t*>(mended.data());
    length = mended.size();
  }
  ClipboardText text = MeasureClipboard(bytes, length);
  bool pasted = PasteText(text);
  PlatformClipboardRelease();
  if (!pasted) return;
  Highlight.State = HighlightNone;
  if (unmapped == 0) return SayLines("Pasted", text.Lines);
  char message[StatusMessageBytes];
  snprintf(message, sizeof message, "Pasted %lld line%s; %zu character%s had no CP437 form and became ?",
           static_cast<long long>(text.Lines), text.Lines == 1 ? "" : "s", unmapped, unmapped == 1 ? "" : "s");
  ShowStatusMessage(message);
}

// ---- Ctrl+Insert and Shift+Insert ------------------------------------------

void CopyToInternalKey(uint32_t) {
  if (!HighlightExists()) {
    EmptyInternalBuffer();
    return;
  }
  if (CopyShapeToInternal(ShapeOf(Highlight), "Nothing was copied.")) SayLines("Copied", InternalBuffer.Rows);
}

void PasteInternalKey(uint32_t) {
  if (!PasteInternal()) return;
  Highlight.State = HighlightNone;
  if (InternalBuffer.Rows >= 1) SayLines("Pasted", InternalBuffer.Rows);
}

// ---- Delete with a Highlight -----------------------------------------------

// Removes the block's lines; the Cursor goes to the line now in their place
// (or the last), at its indentation.
static void RemoveLineBlock(const HighlightShape& shape) {
  bool all = shape.Top == 0 && shape.Bottom == LineCount - 1;
  RemoveLines(shape.Top, shape.Bottom - shape.Top + 1);
  if (all) {
    Cursor = {0, 0};
    return;
  }
  int32_t line = std::min(shape.Top, LineCount - 1);
  Cursor = {line, Indentation(line)};
}

// Removes the span's bytes; the Cursor goes to where they began, unless
// there were none.
static void RemoveSpan(const HighlightShape& shape) {
  HighlightRow row = HighlightedRow(shape, shape.Top);
  int32_t start = static_cast<int32_t>(row.Bytes - LineBytes(shape.Top));
  if (start >= LineLength(shape.Top)) return CountAsEdit();
  CloseGap(start, shape.Top, row.Length);
  Cursor.Column = LineCellOfByte(shape.Top, start);
}

// Removes what `shape` covers and says how much went.
static void RemoveShape(const HighlightShape& shape) {
  int64_t count = shape.Kind == ShapeKind::Span ? HighlightedRow(shape, shape.Top).Length
                                                : int64_t{shape.Bottom} - shape.Top + 1;
  switch (shape.Kind) {
    case ShapeKind::ColumnBlock:
      if (!CutColumns(shape.Top, shape.Bottom, shape.Left, shape.Right)) return;
      break;
    case ShapeKind::LineBlock: RemoveLineBlock(shape); break;
    case ShapeKind::Span: RemoveSpan(shape); break;
  }
  Highlight.State = HighlightNone;
  char message[64];
  bool lines = shape.Kind != ShapeKind::Span;
  snprintf(message, sizeof message, "Cut %lld %s%s", static_cast<long long>(count), lines ? "line" : "character",
           count == 1 ? "" : "s");
  ShowStatusMessage(message);
}

void DeleteHighlight() {
  HighlightShape shape = ShapeOf(Highlight);
  if (!CopyShapeToInternal(shape, "Nothing was cut.")) return;
  RemoveShape(shape);
}

// ---- Ctrl+X and Ctrl+A -----------------------------------------------------

// The system clipboard gets what is highlighted, which then goes.
void CutToClipboardKey(uint32_t) {
  if (!HighlightExists()) return ShowStatusMessage("Nothing is highlighted to cut");
  HighlightShape shape = ShapeOf(Highlight);
  if (CopyHighlightToClipboard()) RemoveShape(shape);
}

// The whole document becomes the fixed Highlight, the Cursor at its end.
void HighlightAllKey(uint32_t) {
  int32_t last = LineCount - 1;
  PutCursor(last, LineLength(last));
  SetHighlight({.Anchor = {0, 0}, .End = Cursor, .State = HighlightFixed, .ColumnBlock = 0});
}
