#include "editing/evaluate_highlight.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/cell_layout.h"
#include "document/edit.h"
#include "document/refusals.h"
#include "document/status_message.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "editing/highlight_text.h"
#include "eval/expression.h"
#include "input/input.h"
#include "input/keys.h"
#include "platform/front_end.h"

// Room for any "%.20g" value with its terminator.
constexpr size_t ResultSize = 256;

// A column block keeps each row's value between measuring and inserting:
// a length byte (NoValue for none) and at most RowValueSize - 1 characters,
// which is more than "%.20g" ever writes.
constexpr size_t RowValueSize = 32;
constexpr uint8_t NoValue = 255;

// What evaluating one text came to.
enum class Evaluated : uint8_t { Value, NotAnExpression, TooDeep, NoMemory, TooLong, Interrupted };

// One Ctrl+= command: the loop budget all its texts share, and the keys
// typed while it runs (Esc stops it; the others wait for the next turns).
struct Evaluation {
  ExprBudget Budget;
  HeldKeys Held;
  bool Quit = false;  // the window is closing
  // The first text that was no expression, for the message.
  const uint8_t* Refused = nullptr;
  size_t RefusedLength = 0;
  bool RefusedTooDeep = false;
};

// Asked every so often while the loops run: messages are pumped, and Esc
// or the window's end stops the command.
static bool Interrupted(void* context) {
  auto* evaluation = static_cast<Evaluation*>(context);
  if (!PlatformPumpMessages()) {
    evaluation->Quit = true;
    return true;
  }
  return TakeHeldKey(&evaluation->Held, Key::Esc);
}

// Evaluates "x=" followed by `length` bytes in a machine of its own and
// writes the value of x into `*n` characters of `result`.
static Evaluated EvaluateText(const uint8_t* bytes, size_t length, char* result, int32_t* n, Evaluation& evaluation) {
  auto* text = static_cast<char*>(malloc(length + 3));
  if (!text) return Evaluated::NoMemory;
  text[0] = 'x';
  text[1] = '=';
  if (length) memcpy(text + 2, bytes, length);
  text[length + 2] = 0;
  Evaluated outcome = Evaluated::NoMemory;
  if (ExprMachine* machine = ExprCreateMachine()) {
    if (double* x = ExprRegisterVariable(machine, "x")) {
      ExprCompileError error;
      ExprCode* code = ExprCompile(machine, text, &error);
      if (!code) {
        outcome = error == ExprCompileError::TooDeep         ? Evaluated::TooDeep
                  : error == ExprCompileError::NoMemory ? Evaluated::NoMemory
                                                        : Evaluated::NotAnExpression;
      } else {
        switch (ExprRun(code, &evaluation.Budget)) {
          case ExprOutcome::Done:
            *n = FormatValue(*x, result, ResultSize);
            outcome = Evaluated::Value;
            break;
          case ExprOutcome::TooLong: outcome = Evaluated::TooLong; break;
          case ExprOutcome::Interrupted: outcome = Evaluated::Interrupted; break;
        }
      }
      ExprFreeCode(code);
    }
    ExprFreeMachine(machine);
  }
  free(text);
  // The text itself is work too: a block of many rows gets to Esc as well.
  evaluation.Budget.Spent += length + 64;
  if ((outcome == Evaluated::NotAnExpression || outcome == Evaluated::TooDeep) && !evaluation.Refused) {
    evaluation.Refused = bytes;
    evaluation.RefusedLength = length;
    evaluation.RefusedTooDeep = outcome == Evaluated::TooDeep;
  }
  return outcome;
}

// ---- What the user is told ------------------------------------------------

static void SayStopped() {
  Refuse("The expression was stopped: its loops ran too long. Nothing was typed for it.");
}

// A column block stopped at `line`: the rows from the top to it got nothing.
static void SayBlockStopped(int32_t top, int32_t line) {
  char text[160];
  snprintf(text, sizeof text,
           "The evaluation was stopped: the loops of the block ran too long. Nothing was typed on lines %ld to %ld.",
           static_cast<long>(top) + 1, static_cast<long>(line) + 1);
  Refuse(text);
}

static void SayInterrupted() { ShowStatusMessage("Evaluation stopped by Esc: nothing was typed"); }

static void SayNoMemory() {
  Refuse("There is not enough memory to evaluate the text. Nothing was typed for it.");
}

// The first text that was no expression (the status line cuts what it
// cannot show).
static void SayRefused(const Evaluation& evaluation) {
  if (evaluation.RefusedTooDeep) {
    char text[96];
    snprintf(text, sizeof text, "Not evaluated: brackets nested deeper than %d levels", ExprMaxNesting);
    return ShowStatusMessage(text);
  }
  char text[256];
  size_t shown = std::min(evaluation.RefusedLength, sizeof text - 40);
  size_t blank = 0;
  while (blank < evaluation.RefusedLength && evaluation.Refused[blank] == ' ') blank++;
  if (blank == evaluation.RefusedLength) return ShowStatusMessage("Not an expression: (blank)");
  snprintf(text, sizeof text, "Not an expression: %.*s", static_cast<int>(shown),
           reinterpret_cast<const char*>(evaluation.Refused));
  ShowStatusMessage(text);
}

// ---- Spans and line blocks ------------------------------------------------

// Where a value goes into `line`: the byte of the Cursor's column (the
// start of a TAB that covers it), and the spaces that fill a short line up
// to it.
static int32_t ByteAtCursor(int32_t line) { return LineByteOfCell(line, Cursor.Column); }
static int64_t PaddingAtCursor(int32_t line) {
  return std::max<int64_t>(0, int64_t{ByteAtCursor(line)} - LineLength(line));
}

// The taken text of a span is what it covers of its line; of a line block,
// its whole lines joined, which the document already holds back to back.
static bool EvaluateLines(const HighlightShape& shape, Evaluation& evaluation) {
  HighlightRow text = shape.Kind == ShapeKind::Span
                          ? HighlightedRow(shape, shape.Top)
                          : HighlightRow{LineBytes(shape.Top), static_cast<int32_t>(HighlightedBytes(shape))};
  char result[ResultSize];
  int32_t n = 0;
  switch (EvaluateText(text.Bytes, static_cast<size_t>(text.Length), result, &n, evaluation)) {
    case Evaluated::Value: break;
    case Evaluated::NotAnExpression:
    case Evaluated::TooDeep: SayRefused(evaluation); return true;
    case Evaluated::NoMemory: SayNoMemory(); return true;
    case Evaluated::TooLong: SayStopped(); return true;
    case Evaluated::Interrupted:
      if (!evaluation.Quit) SayInterrupted();
      return false;
  }
  int32_t at = ByteAtCursor(Cursor.Line);
  if (!ReplaceInLine(Cursor.Line, at, 0, {reinterpret_cast<const uint8_t*>(result), n})) return false;
  Cursor.Column = LineCellOfByte(Cursor.Line, at + n);
  return true;
}

// ---- Column blocks --------------------------------------------------------

// Each row is evaluated on its own, once, from the bottom line up, and its
// value goes into its line at the Cursor's column. All values are made
// and measured first, so that the room for all of them is checked before
// any goes in and what goes in is what was measured (rand() would give
// another value a second time). The rows share one budget: when it runs
// out the rows above get nothing; Esc stops the whole block, nothing typed.
static bool EvaluateColumns(const HighlightShape& shape, Evaluation& evaluation) {
  size_t rows = static_cast<size_t>(shape.Bottom - shape.Top + 1);
  auto* values = static_cast<uint8_t*>(malloc(rows * RowValueSize));
  if (!values) {
    Refuse("There is not enough memory to evaluate the block. Nothing was typed.");
    return false;
  }
  memset(values, NoValue, rows * RowValueSize);
  char result[ResultSize];
  int64_t room = 0;
  int32_t stoppedAt = -1;
  for (int32_t line = shape.Bottom; line >= shape.Top; line--) {
    HighlightRow row = HighlightedRow(shape, line);
    int32_t n = 0;
    Evaluated outcome = EvaluateText(row.Bytes, static_cast<size_t>(row.Length), result, &n, evaluation);
    if (outcome == Evaluated::Interrupted) {
      free(values);
      if (!evaluation.Quit) SayInterrupted();
      return false;
    }
    if (outcome == Evaluated::TooLong) {
      stoppedAt = line;
      break;
    }
    if (outcome != Evaluated::Value || static_cast<size_t>(n) >= RowValueSize) continue;
    uint8_t* value = values + static_cast<size_t>(line - shape.Top) * RowValueSize;
    value[0] = static_cast<uint8_t>(n);
    memcpy(value + 1, result, static_cast<size_t>(n));
    room += PaddingAtCursor(line) + n;
  }
  if (stoppedAt >= 0) SayBlockStopped(shape.Top, stoppedAt);
  if (evaluation.Refused) SayRefused(evaluation);
  if (!RoomForEdit(room, 0)) {
    free(values);
    return false;
  }
  for (int32_t line = shape.Bottom; line >= shape.Top; line--) {
    const uint8_t* value = values + static_cast<size_t>(line - shape.Top) * RowValueSize;
    if (value[0] != NoValue) ReplaceInLine(line, ByteAtCursor(line), 0, {value + 1, value[0]});
  }
  free(values);
  return true;
}

bool EvaluateHighlight() {
  HighlightShape shape = ShapeOf(Highlight);
  Evaluation evaluation;
  evaluation.Budget.Interrupted = Interrupted;
  evaluation.Budget.Context = &evaluation;
  evaluation.Held = HoldKeys();
  bool done = shape.Kind == ShapeKind::ColumnBlock ? EvaluateColumns(shape, evaluation)
                                                    : EvaluateLines(shape, evaluation);
  ReleaseKeys(evaluation.Held);
  return done;
}

// The Highlight goes once the command has run; one refused for room or
// stopped by Esc leaves everything as it was.
void EvaluateKey(uint32_t) {
  if (!HighlightExists() || !EvaluateHighlight()) return;
  Highlight.State = HighlightNone;
}
