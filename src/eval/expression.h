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

struct ExprMachine;
struct ExprCode;

// A machine holds the variables shared by the code compiled against it;
// nullptr when memory runs out.
ExprMachine* ExprCreateMachine();

// Address of the variable `name` (case-insensitive; created at 0 when new),
// stable until the machine is freed; nullptr for a null machine or a bad name.
double* ExprRegisterVariable(ExprMachine* machine, const char* name);

// Compiles the zero-terminated `text`; nullptr when it does not compile.
ExprCode* ExprCompile(ExprMachine* machine, const char* text);

// Runs the code once, updating the machine's variables and memory; null
// does nothing. False when the run was stopped because its loops went on
// too long (the variables then hold what they had at that point).
bool ExprExecute(ExprCode* code);

// Frees the code (null allowed); do it before freeing its machine.
void ExprFreeCode(ExprCode* code);

// Frees the machine, its variables and its memory (null allowed).
void ExprFreeMachine(ExprMachine* machine);

// Writes `v` as "%.20g" would with exactly rounded digits, the same on every
// platform; non-finite values print "inf", "-inf" or "nan". Writes at most
// `capacity` bytes including the terminator and returns the full length.
int FormatValue(double v, char* out, size_t capacity);
