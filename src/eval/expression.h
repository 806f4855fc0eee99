// The expression language of Ctrl+=: numbers, named variables, operators,
// assignments, loops, a memory of numbered cells (a[i]) and common math
// functions, compiled to a small stack program.
//
// Use: create a machine, register the variables the caller wants to read or
// write, compile a text against the machine, execute the code, read the
// variables back, free the code, then free the machine. Nothing here throws;
// failures come back as null handles.
#pragma once

#include <cstddef>
#include <cstdint>

struct ExprMachine;
struct ExprCode;

// A machine holds the variables shared by the code compiled against it;
// nullptr when memory runs out.
ExprMachine* ExprCreateMachine();

// Address of the variable `name` (case-insensitive; created at 0 when new),
// stable until the machine is freed; nullptr for a null machine or a bad name.
double* ExprRegisterVariable(ExprMachine* machine, const char* name);

// How deep brackets, call arguments, conditional branches and chained
// assignments may nest.
inline constexpr int ExprMaxNesting = 200;

// Why a text did not compile.
enum class ExprCompileError : uint8_t {
  None,
  NotAnExpression,  // not in the language
  TooDeep,          // brackets, calls or branches nested beyond the bound
  TooLong,          // more code than a program may hold
  NoMemory,
};

// Compiles the zero-terminated `text`; nullptr when it does not compile
// (then *error, when given, says why).
ExprCode* ExprCompile(ExprMachine* machine, const char* text, ExprCompileError* error = nullptr);

// The loop work of one run at most (about 0.4 s of it), and a budget that
// the runs of one command share: each run spends what its loops do, within
// its own cap and what is left of Limit, and asks Interrupted (when set)
// each time the command has spent CheckEvery more. Callers may add work of
// their own to Spent (work between runs).
inline constexpr uint64_t ExprRunWork = uint64_t(1) << 27;
struct ExprBudget {
  uint64_t Limit = ExprRunWork;
  uint64_t Spent = 0;
  uint64_t CheckEvery = uint64_t(1) << 24;
  uint64_t NextCheck = uint64_t(1) << 24;
  bool (*Interrupted)(void* context) = nullptr;
  void* Context = nullptr;
};
enum class ExprOutcome : uint8_t {
  Done,
  TooLong,      // its loops went on past the run's cap or the budget
  Interrupted,  // Interrupted said so
};

// Runs the code once, updating the machine's variables and memory; null
// does nothing. A run that stops leaves the variables as they were at that
// point.
ExprOutcome ExprRun(ExprCode* code, ExprBudget* budget);
// The same with a budget of its own and no interruption: false when it
// was stopped.
bool ExprExecute(ExprCode* code);

// Frees the code (null allowed); do it before freeing its machine.
void ExprFreeCode(ExprCode* code);

// Frees the machine, its variables and its memory (null allowed).
void ExprFreeMachine(ExprMachine* machine);

// Writes `v` as "%.20g" would with exactly rounded digits, the same on every
// platform; non-finite values print "inf", "-inf" or "nan". Writes at most
// `capacity` bytes including the terminator and returns the full length.
int FormatValue(double v, char* out, size_t capacity);
