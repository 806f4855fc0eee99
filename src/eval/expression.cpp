#include "eval/expression.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Bounds that keep any text, however long or deep, a bounded amount of work:
// parentheses, brackets, call arguments, conditional branches and chained
// assignments each take one level of the parser's recursion.
constexpr int MaxNesting = ExprMaxNesting;
constexpr size_t MaxProgram = size_t(1) << 22;
constexpr size_t MaxNameLength = 127;

// A value is true when its magnitude is at least this; two values closer
// than this compare equal with == and !=.
constexpr double Tolerance = 0.00001;

// One loop runs its body at most this many times, however large its count.
constexpr int64_t MaxLoopCount = 1048576;

// A run stops after this many instructions spent in loops, so that nested
// loops cannot keep the editor busy for minutes (about a second of work).
constexpr uint64_t MaxLoopWork = ExprRunWork;

// The memory that a[i] reads and writes: 128 blocks of 65536 cells, each
// block allocated when it is first written.
constexpr int64_t MemoryBlockSize = 65536;
constexpr int MemoryBlocks = 128;

}  // namespace

struct ExprMachine {
  std::deque<double> values;  // a deque never moves its elements
  std::unordered_map<std::string, double*> names;  // lower-case name -> value
  std::unique_ptr<double[]> memory[MemoryBlocks];
};

namespace {

using Function1 = double (*)(double);
using Function2 = double (*)(double, double);

enum class Op : uint8_t {
  PushConst, PushVar, PushVarUnder, Store, StoreOp, MemLoad, MemStore, MemStoreOp,
  Pop, Nop, Jump, JumpIfFalse, JumpIfTrue, ToBool, Negate, Not, Call1, Call2,
  LoopStart, LoopNext, WhileNext,
  // Binary operators, applied by ApplyBinary.
  Add, Subtract, Multiply, Divide, Remainder, Power, BitOr, BitAnd, BitXor,
  ShiftLeft, ShiftRight, Equal, EqualExact, NotEqual, NotEqualExact, Less, Greater,
  LessEqual, GreaterEqual,
};

struct Instr {
  Op op;
  Op binary;  // StoreOp, MemStoreOp: the operator of the compound assignment
  union {
    double value;  // PushConst
    double* var;   // PushVar, PushVarUnder, Store, StoreOp
    size_t target; // Jump, JumpIfFalse, JumpIfTrue, LoopStart, LoopNext, WhileNext
    Function1 function1;
    Function2 function2;
  };
};

}  // namespace

struct ExprCode {
  ExprMachine* machine;
  std::vector<Instr> program;
  std::vector<double> stack;  // sized for the deepest point of the program
};

namespace {

// ---- Numeric semantics -----------------------------------------------------

// Truncates toward zero, saturating at the int64 range; NaN gives 0.
int64_t ToInt64(double v) {
  if (!(v == v)) return 0;
  if (v >= 9223372036854775808.0) return INT64_MAX;
  if (v <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(v);
}

// The low 32 bits of ToInt64.
uint32_t Low32(double v) { return static_cast<uint32_t>(static_cast<uint64_t>(ToInt64(v))); }

bool IsTrue(double v) { return std::fabs(v) >= Tolerance; }

bool NearlyEqual(double a, double b) { return a == b || std::fabs(a - b) < Tolerance; }

// Zero is stored without its sign.
double Unsigned0(double v) { return v == 0.0 ? 0.0 : v; }

// The remainder of the integer parts of the magnitudes; 0 for a zero divisor.
double Remainder(double a, double b) {
  uint64_t dividend = static_cast<uint64_t>(ToInt64(std::fabs(a)));
  uint64_t divisor = static_cast<uint64_t>(ToInt64(std::fabs(b)));
  if (divisor == 0) return 0.0;
  return static_cast<double>(dividend % divisor);
}

// Shifts work on the low 32 bits of the integer part; a count is taken
// modulo 64, so counts of 32 and more shift every bit out. Right shifts
// bring in zeros.
double ShiftLeft(double a, double b) {
  unsigned count = static_cast<unsigned>(Low32(b) & 63);
  uint64_t shifted = static_cast<uint64_t>(Low32(a)) << count;
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(shifted)));
}

double ShiftRight(double a, double b) {
  unsigned count = static_cast<unsigned>(Low32(b) & 63);
  uint64_t shifted = static_cast<uint64_t>(Low32(a)) >> count;
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(shifted)));
}

// The result of binary operator `op` on `a` and `b`.
double ApplyBinary(Op op, double a, double b) {
  switch (op) {
    case Op::Add: return a + b;
    case Op::Subtract: return a - b;
    case Op::Multiply: return a * b;
    case Op::Divide: return a / b;
    case Op::Remainder: return Remainder(a, b);
    case Op::Power: return std::pow(a, b);
    case Op::BitOr: return static_cast<double>(ToInt64(a) | ToInt64(b));
    case Op::BitAnd: return static_cast<double>(ToInt64(a) & ToInt64(b));
    case Op::BitXor: return static_cast<double>(ToInt64(a) ^ ToInt64(b));
    case Op::ShiftLeft: return ShiftLeft(a, b);
    case Op::ShiftRight: return ShiftRight(a, b);
    case Op::Equal: return NearlyEqual(a, b) ? 1.0 : 0.0;
    case Op::EqualExact: return a == b ? 1.0 : 0.0;
    case Op::NotEqual: return NearlyEqual(a, b) ? 0.0 : 1.0;
    case Op::NotEqualExact: return a == b ? 0.0 : 1.0;
    case Op::Less: return a < b ? 1.0 : 0.0;
    case Op::Greater: return a > b ? 1.0 : 0.0;
    case Op::LessEqual: return a <= b ? 1.0 : 0.0;
    case Op::GreaterEqual: return a >= b ? 1.0 : 0.0;
    default: return 0.0;
  }
}

// The memory cell at `index` (its integer part, after a nudge of Tolerance
// upwards), or null outside the memory. A block not yet allocated is
// allocated only when `create` is set; null when that fails.
double* MemoryCell(ExprMachine* machine, double index, bool create) {
  double nudged = index + Tolerance;
  if (!(nudged > -1.0 && nudged < static_cast<double>(MemoryBlocks * MemoryBlockSize))) return nullptr;
  int64_t cell = static_cast<int64_t>(nudged);
  std::unique_ptr<double[]>& block = machine->memory[cell / MemoryBlockSize];
  if (!block) {
    if (!create) return nullptr;
    block.reset(new (std::nothrow) double[MemoryBlockSize]());
    if (!block) return nullptr;
  }
  return &block[cell % MemoryBlockSize];
}

// One generator for the whole program, seeded from the system once.
std::mt19937_64& RandomGenerator() {
  static std::mt19937_64 generator = [] {
    uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      seed ^= static_cast<uint64_t>(device()) << 32 ^ device();
    } catch (...) {
      // No system source: the clock alone seeds it.
    }
    return std::mt19937_64(seed);
  }();
  return generator;
}

double FnSin(double v) { return std::sin(v); }
double FnCos(double v) { return std::cos(v); }
double FnTan(double v) { return std::tan(v); }
double FnAsin(double v) { return std::asin(v); }
double FnAcos(double v) { return std::acos(v); }
double FnAtan(double v) { return std::atan(v); }
double FnSqrt(double v) { return std::sqrt(v); }
double FnSqr(double v) { return v * v; }
double FnExp(double v) { return std::exp(v); }
double FnLog(double v) { return std::log(v); }
double FnLog10(double v) { return std::log10(v); }
double FnAbs(double v) { return std::fabs(v); }
double FnSign(double v) { return v > 0.0 ? 1.0 : v < 0.0 ? -1.0 : 0.0; }
double FnFloor(double v) { return std::floor(v); }
double FnCeil(double v) { return std::ceil(v); }
double FnRound(double v) { return std::round(v); }
double FnInvSqrt(double v) { return 1.0 / std::sqrt(v); }
double FnAtan2(double y, double x) { return std::atan2(y, x); }
double FnPow(double a, double b) { return std::pow(a, b); }
double FnMin(double a, double b) { return b < a ? b : a; }
double FnMax(double a, double b) { return b > a ? b : a; }
double FnHypot(double a, double b) { return std::hypot(a, b); }

// A value from 0 up to, not including, the integer part of `v` (at least 1).
double FnRand(double v) {
  double range = std::floor(v);
  if (!(range >= 1.0)) range = 1.0;
  double unit = static_cast<double>(RandomGenerator()() >> 11) * 0x1p-53;  // [0, 1)
  double value = unit * range;
  return value < range ? value : std::nextafter(range, 0.0);
}

struct Function {
  const char* name;  // lower case
  int arity;
  Function1 function1;
  Function2 function2;
};

constexpr Function Functions[] = {
    {"sin", 1, FnSin, nullptr},     {"cos", 1, FnCos, nullptr},
    {"tan", 1, FnTan, nullptr},     {"asin", 1, FnAsin, nullptr},
    {"acos", 1, FnAcos, nullptr},   {"atan", 1, FnAtan, nullptr},
    {"sqrt", 1, FnSqrt, nullptr},   {"sqr", 1, FnSqr, nullptr},
    {"exp", 1, FnExp, nullptr},     {"log", 1, FnLog, nullptr},
    {"log10", 1, FnLog10, nullptr}, {"abs", 1, FnAbs, nullptr},
    {"sign", 1, FnSign, nullptr},   {"floor", 1, FnFloor, nullptr},
    {"ceil", 1, FnCeil, nullptr},   {"round", 1, FnRound, nullptr},
    {"invsqrt", 1, FnInvSqrt, nullptr}, {"rand", 1, FnRand, nullptr},
    {"atan2", 2, nullptr, FnAtan2}, {"pow", 2, nullptr, FnPow},
    {"min", 2, nullptr, FnMin},     {"max", 2, nullptr, FnMax},
    {"hypot", 2, nullptr, FnHypot},
};

// ---- Names -------------------------------------------------------------------

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '.'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerName(const char* start, size_t length) {
  std::string name(start, length);
  for (char& c : name) c = Lower(c);
  return name;
}

// The variable `name` (already lower case) of the machine, created at 0.
double* FindOrAddVariable(ExprMachine* machine, const std::string& name) {
  auto found = machine->names.find(name);
  if (found != machine->names.end()) return found->second;
  machine->values.push_back(0.0);
  double* value = &machine->values.back();
  machine->names.emplace(name, value);
  return value;
}

// ---- Lexer -------------------------------------------------------------------

enum class Tok : uint8_t {
  End, Bad, Number, Name, LParen, RParen, LBracket, RBracket, Comma, Semicolon, Question, Colon,
  Plus, Minus, Not, Star, Slash, Percent, Caret, Pipe, Amp, Tilde, Shl, Shr,
  Equal, EqualExact, NotEqual, NotEqualExact, Less, Greater, LessEqual, GreaterEqual,
  AndAnd, OrOr,
  Assign, AddAssign, SubAssign, MulAssign, DivAssign, ModAssign, PowAssign,
  OrAssign, AndAssign, XorAssign,
};

struct Lexer {
  const char* p;
  Tok tok = Tok::End;
  double number = 0.0;
  const char* nameStart = nullptr;
  size_t nameLength = 0;
};

// Skips blanks and comments; false on an unterminated block comment.
bool SkipBlanks(Lexer& lx) {
  for (;;) {
    char c = *lx.p;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      lx.p++;
    } else if (c == '/' && lx.p[1] == '/') {
      while (*lx.p && *lx.p != '\n') lx.p++;
    } else if (c == '/' && lx.p[1] == '*') {
      const char* close = std::strstr(lx.p + 2, "*/");
      if (!close) return false;
      lx.p = close + 2;
    } else {
      return true;
    }
  }
}

// Reads hexadecimal digits at lx.p into lx.number; false when there are none.
bool LexHex(Lexer& lx) {
  if (HexDigit(*lx.p) < 0) return false;
  double value = 0.0;
  for (int d; (d = HexDigit(*lx.p)) >= 0; lx.p++) value = value * 16.0 + d;
  lx.number = value;
  return true;
}

// Reads a quoted character constant at lx.p (on the opening quote): up to four
// bytes, the first the most significant; '' is 0. A backslash brings in the
// next character as it is, except \r \n \t \b, octal digits and \x with hex
// digits.
bool LexCharacter(Lexer& lx) {
  const char* q = lx.p + 1;
  uint32_t value = 0;
  int count = 0;
  while (*q && *q != '\'') {
    unsigned char c = static_cast<unsigned char>(*q++);
    if (c == '\\' && *q) {
      char e = *q++;
      if (e == 'r' || e == 'R') c = '\r';
      else if (e == 'n' || e == 'N') c = '\n';
      else if (e == 't' || e == 'T') c = '\t';
      else if (e == 'b' || e == 'B') c = '\b';
      else if (e == 'x' || e == 'X') {
        c = 0;
        for (int d; (d = HexDigit(*q)) >= 0; q++) c = static_cast<unsigned char>(c * 16 + d);
      } else if (e >= '0' && e <= '7') {
        c = static_cast<unsigned char>(e - '0');
        for (; *q >= '0' && *q <= '7'; q++) c = static_cast<unsigned char>(c * 8 + (*q - '0'));
      } else {
        c = static_cast<unsigned char>(e);
      }
    }
    if (++count > 4) return false;
    value = value << 8 | c;
  }
  if (*q != '\'') return false;
  lx.p = q + 1;
  lx.number = value;
  return true;
}

// Reads a decimal number at lx.p: digits, an optional fraction, an optional
// exponent (only when digits follow the e).
bool LexDecimal(Lexer& lx) {
  const char* start = lx.p;
  const char* q = lx.p;
  while (IsDigit(*q)) q++;
  if (*q == '.') {
    q++;
    while (IsDigit(*q)) q++;
  }
  const char* mantissaEnd = q;
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    if (*e == '+' || *e == '-') e++;
    if (IsDigit(*e)) {
      while (IsDigit(*e)) e++;
      q = e;
    }
  }
  lx.p = q;
  double value = 0.0;
  std::from_chars_result result = std::from_chars(start, q, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: decide which by the decimal
    // magnitude of the leading nonzero digit.
    long magnitude = 0, exponent = 0;
    bool seenPoint = false, seenNonzero = false;
    for (const char* s = start; s < mantissaEnd; s++) {
      if (*s == '.') { seenPoint = true; continue; }
      if (!seenNonzero && *s != '0') seenNonzero = true;
      if (seenNonzero && !seenPoint) magnitude++;
      if (!seenNonzero && seenPoint) magnitude--;
    }
    if (mantissaEnd < q) {
      const char* e = mantissaEnd + 1;
      bool negative = *e == '-';
      if (*e == '+' || *e == '-') e++;
      for (; e < q; e++) exponent = exponent < 100000 ? exponent * 10 + (*e - '0') : exponent;
      if (negative) exponent = -exponent;
    }
    value = magnitude + exponent > 0 ? HUGE_VAL : 0.0;
  } else if (result.ec != std::errc() || result.ptr != q) {
    return false;
  }
  lx.number = value;
  return true;
}

// Reads what follows a '$': $x hex, $'c' character, $~N mask, $pi $e $phi.
bool LexDollar(Lexer& lx) {
  lx.p++;
  char c = *lx.p;
  if ((c == 'x' || c == 'X') && HexDigit(lx.p[1]) >= 0) {
    lx.p++;
    return LexHex(lx);
  }
  if (c == '\'') return LexCharacter(lx);
  if (c == '~') {
    lx.p++;
    if (!IsDigit(*lx.p)) return false;
    int bits = 0;  // more than 53 bits give the 53-bit mask
    for (; IsDigit(*lx.p); lx.p++) bits = bits < 53 ? bits * 10 + (*lx.p - '0') : bits;
    if (bits > 53) bits = 53;
    lx.number = std::ldexp(1.0, bits) - 1.0;
    return true;
  }
  const char* start = lx.p;
  while (IsNameStart(*lx.p) || IsDigit(*lx.p)) lx.p++;
  std::string name = LowerName(start, static_cast<size_t>(lx.p - start));
  if (name == "pi") lx.number = 3.14159265358979323846;
  else if (name == "e") lx.number = 2.71828182845904523536;
  else if (name == "phi") lx.number = 1.61803398874989484820;
  else return false;
  return true;
}

// Moves to the next token; a malformed one becomes Tok::Bad.
void Next(Lexer& lx) {
  if (!SkipBlanks(lx)) {
    lx.tok = Tok::Bad;
    return;
  }
  const char* s = lx.p;
  char c = *s;
  if (c == 0) {
    lx.tok = Tok::End;
    return;
  }
  if (IsDigit(c) || (c == '.' && IsDigit(s[1]))) {
    bool ok;
    if (c == '0' && (s[1] == 'x' || s[1] == 'X')) {
      lx.p += 2;
      ok = LexHex(lx);
    } else {
      ok = LexDecimal(lx);
    }
    lx.tok = ok ? Tok::Number : Tok::Bad;
    return;
  }
  if (c == '$' || c == '\'') {
    bool ok = c == '$' ? LexDollar(lx) : LexCharacter(lx);
    lx.tok = ok ? Tok::Number : Tok::Bad;
    return;
  }
  if (IsNameStart(c)) {
    while (IsNameChar(*lx.p)) lx.p++;
    lx.nameStart = s;
    lx.nameLength = static_cast<size_t>(lx.p - s);
    lx.tok = Tok::Name;
    return;
  }
  // Operators, longest first.
  struct Spelling {
    const char* text;
    Tok tok;
  };
  static constexpr Spelling Spellings[] = {
      {"===", Tok::EqualExact}, {"!==", Tok::NotEqualExact},
      {"==", Tok::Equal}, {"!=", Tok::NotEqual}, {"<=", Tok::LessEqual}, {">=", Tok::GreaterEqual},
      {"<<", Tok::Shl}, {">>", Tok::Shr}, {"&&", Tok::AndAnd}, {"||", Tok::OrOr},
      {"+=", Tok::AddAssign}, {"-=", Tok::SubAssign}, {"*=", Tok::MulAssign},
      {"/=", Tok::DivAssign}, {"%=", Tok::ModAssign}, {"^=", Tok::PowAssign},
      {"|=", Tok::OrAssign}, {"&=", Tok::AndAssign}, {"~=", Tok::XorAssign},
      {"(", Tok::LParen}, {")", Tok::RParen}, {"[", Tok::LBracket}, {"]", Tok::RBracket}, {",", Tok::Comma}, {";", Tok::Semicolon},
      {"?", Tok::Question}, {":", Tok::Colon}, {"+", Tok::Plus}, {"-", Tok::Minus},
      {"!", Tok::Not}, {"*", Tok::Star}, {"/", Tok::Slash}, {"%", Tok::Percent},
      {"^", Tok::Caret}, {"|", Tok::Pipe}, {"&", Tok::Amp}, {"~", Tok::Tilde},
      {"<", Tok::Less}, {">", Tok::Greater}, {"=", Tok::Assign},
  };
  for (const Spelling& spelling : Spellings) {
    size_t length = std::strlen(spelling.text);
    if (std::strncmp(s, spelling.text, length) == 0) {
      lx.p += length;
      lx.tok = spelling.tok;
      return;
    }
  }
  lx.tok = Tok::Bad;
}

// ---- Parser and code generator ---------------------------------------------
//
// The grammar, loosest first; every binary level is left-associative:
//   sequence    := conditional (';' conditional)* [';']
//   conditional := logical ['?' [conditional] [':' conditional]]
//   logical     := compare (('&&' | '||') compare)*
//   compare     := bits (('<' '>' '<=' '>=' '==' '!=' '===' '!==') bits)*
//   bits        := sum (('&' | '|' | '~') sum)*
//   sum         := difference ('+' difference)*
//   difference  := product ('-' product)*
//   product     := quotient ('*' quotient)*
//   quotient    := remainder ('/' remainder)*
//   remainder   := power (('%' | '<<' | '>>') power)*
//   power       := unary ('^' unary)*
//   unary       := ('-' | '+' | '!')* operand
//   operand     := primary ('[' [sequence] ']')* [assign-op conditional]
//   primary     := number | name | name '(' arguments ')' | '(' sequence ')'
//                  | 'while' '(' sequence ')' '(' sequence ')' 
// An assignment is itself a value, so 1+a=2 is 1+(a=2). An operand that is
// just a variable is read when its operator applies, after the other
// operand has had its effects: a-(a+=1) subtracts the new a from itself.

struct Parser {
  ExprMachine* machine;
  Lexer lex;
  std::vector<Instr> program;
  int height = 0;  // values on the run-time stack after the code so far
  int maxHeight = 0;
  int nesting = 0;
  ExprCompileError error = ExprCompileError::NotAnExpression;  // why it failed, when it did
};

// What an operand's code leaves to assign to: nothing, a variable (its code
// ends in PushVar) or a memory cell (its code ends in MemLoad).
struct Target {
  enum Kind : uint8_t { None, Var, Memory } kind = None;
  double* var = nullptr;
};

// What ends a statement list: the text's end, a ')', a ']' or, in
// arguments, a ','.
enum class Context : uint8_t { Top, Group, Index, Argument };

bool IsTerminator(Tok tok, Context context) {
  switch (context) {
    case Context::Top: return tok == Tok::End;
    case Context::Group: return tok == Tok::RParen;
    case Context::Index: return tok == Tok::RBracket;
    case Context::Argument: return tok == Tok::RParen || tok == Tok::Comma;
  }
  return false;
}

// Appends an instruction that changes the stack height by `effect`; false
// when the program grows past its bound.
bool Emit(Parser& ps, Instr instr, int effect) {
  if (ps.program.size() >= MaxProgram) {
    ps.error = ExprCompileError::TooLong;
    return false;
  }
  ps.program.push_back(instr);
  ps.height += effect;
  if (ps.height > ps.maxHeight) ps.maxHeight = ps.height;
  return true;
}

bool EmitOp(Parser& ps, Op op, int effect, Op binary = Op::Nop) {
  Instr instr;
  instr.op = op;
  instr.binary = binary;
  instr.target = 0;
  return Emit(ps, instr, effect);
}

bool EmitConst(Parser& ps, double value) {
  Instr instr;
  instr.op = Op::PushConst;
  instr.binary = Op::Nop;
  instr.value = value;
  return Emit(ps, instr, 1);
}

bool EmitVar(Parser& ps, Op op, double* var, int effect, Op binary = Op::Nop) {
  Instr instr;
  instr.op = op;
  instr.binary = binary;
  instr.var = var;
  return Emit(ps, instr, effect);
}

// Points the jump at `at` to the end of the program.
void PatchJump(Parser& ps, size_t at) { ps.program[at].target = ps.program.size(); }

// True when the code from `start` to the end is one constant or variable,
// which has no effects.
bool IsPlainValue(const Parser& ps, size_t start) {
  return ps.program.size() - start == 1 &&
         (ps.program[start].op == Op::PushConst || ps.program[start].op == Op::PushVar);
}

// Emits a two-operand instruction after the left operand's code (from
// `leftStart`) and the right one's (from `rightStart`). A left operand that
// is just a variable is read only now, after the right one has run.
bool EmitPair(Parser& ps, size_t leftStart, size_t rightStart, Instr instr) {
  if (rightStart - leftStart == 1 && ps.program[leftStart].op == Op::PushVar &&
      !IsPlainValue(ps, rightStart)) {
    double* var = ps.program[leftStart].var;
    ps.program[leftStart].op = Op::Nop;
    ps.height--;
    if (!EmitVar(ps, Op::PushVarUnder, var, 1)) return false;
  }
  return Emit(ps, instr, -1);
}

bool EmitBinary(Parser& ps, size_t leftStart, size_t rightStart, Op op) {
  Instr instr;
  instr.op = op;
  instr.binary = Op::Nop;
  instr.target = 0;
  return EmitPair(ps, leftStart, rightStart, instr);
}

// Binding strength of a binary operator token (higher binds tighter), 0
// when it is not one.
int BinaryPrecedence(Tok tok, Op* op) {
  switch (tok) {
    case Tok::Caret: *op = Op::Power; return 9;
    case Tok::Percent: *op = Op::Remainder; return 8;
    case Tok::Shl: *op = Op::ShiftLeft; return 8;
    case Tok::Shr: *op = Op::ShiftRight; return 8;
    case Tok::Slash: *op = Op::Divide; return 7;
    case Tok::Star: *op = Op::Multiply; return 6;
    case Tok::Minus: *op = Op::Subtract; return 5;
    case Tok::Plus: *op = Op::Add; return 4;
    case Tok::Amp: *op = Op::BitAnd; return 3;
    case Tok::Pipe: *op = Op::BitOr; return 3;
    case Tok::Tilde: *op = Op::BitXor; return 3;
    case Tok::Equal: *op = Op::Equal; return 2;
    case Tok::EqualExact: *op = Op::EqualExact; return 2;
    case Tok::NotEqual: *op = Op::NotEqual; return 2;
    case Tok::NotEqualExact: *op = Op::NotEqualExact; return 2;
    case Tok::Less: *op = Op::Less; return 2;
    case Tok::Greater: *op = Op::Greater; return 2;
    case Tok::LessEqual: *op = Op::LessEqual; return 2;
    case Tok::GreaterEqual: *op = Op::GreaterEqual; return 2;
    case Tok::AndAnd: *op = Op::JumpIfFalse; return 1;
    case Tok::OrOr: *op = Op::JumpIfTrue; return 1;
    default: return 0;
  }
}

// The operator a compound assignment applies; Op::Store for plain '='; false
// when the token is no assignment.
bool AssignmentOp(Tok tok, Op* op) {
  switch (tok) {
    case Tok::Assign: *op = Op::Store; return true;
    case Tok::AddAssign: *op = Op::Add; return true;
    case Tok::SubAssign: *op = Op::Subtract; return true;
    case Tok::MulAssign: *op = Op::Multiply; return true;
    case Tok::DivAssign: *op = Op::Divide; return true;
    case Tok::ModAssign: *op = Op::Remainder; return true;
    case Tok::PowAssign: *op = Op::Power; return true;
    case Tok::OrAssign: *op = Op::BitOr; return true;
    case Tok::AndAssign: *op = Op::BitAnd; return true;
    case Tok::XorAssign: *op = Op::BitXor; return true;
    default: return false;
  }
}

bool ParseSequence(Parser& ps, Context context, Target* target);
bool ParseConditional(Parser& ps, Target* target);

// Enters one level of nesting; false past the bound.
bool Enter(Parser& ps) {
  if (++ps.nesting <= MaxNesting) return true;
  ps.error = ExprCompileError::TooDeep;
  return false;
}

// One call argument, which must end with `expected`; that token is read.
bool ParseArgument(Parser& ps, Tok expected) {
  Target unused;
  if (!ParseSequence(ps, Context::Argument, &unused) || ps.lex.tok != expected) return false;
  Next(ps.lex);
  return true;
}

// loop(count, body): runs the body the integer part of count times (none
// when below 1, at most MaxLoopCount). Its value is 1 when the body ran,
// else 0.
//   count; LoopStart Skip; Body: body; Pop; LoopNext Body; 1; Jump End;
//   Skip: 0; End:
bool ParseLoop(Parser& ps) {
  if (!ParseArgument(ps, Tok::Comma)) return false;
  int base = ps.height - 1;
  size_t start = ps.program.size();
  if (!EmitOp(ps, Op::LoopStart, 0)) return false;
  size_t body = ps.program.size();
  if (!ParseArgument(ps, Tok::RParen) || !EmitOp(ps, Op::Pop, -1)) return false;
  size_t next = ps.program.size();
  if (!EmitOp(ps, Op::LoopNext, -1)) return false;
  ps.program[next].target = body;
  size_t toEnd = ps.program.size() + 1;
  if (!EmitConst(ps, 1.0) || !EmitOp(ps, Op::Jump, 0)) return false;
  PatchJump(ps, start);
  ps.height = base;
  if (!EmitConst(ps, 0.0)) return false;
  PatchJump(ps, toEnd);
  return true;
}

// while(body): runs the body again while its value is true, at most
// MaxLoopCount times. Its value is 0, or 1 when the bound stopped it.
//   0; Top: body; WhileNext Top
// while(condition)(body) runs the body while the condition is true; its
// loop body is condition ? (body; 1) : 0.
bool ParseWhile(Parser& ps) {
  if (!EmitConst(ps, 0.0)) return false;
  size_t top = ps.program.size();
  if (ps.lex.tok == Tok::RParen) {  // while() runs an empty body once
    Next(ps.lex);
    if (!EmitConst(ps, 0.0)) return false;
  } else if (!ParseArgument(ps, Tok::RParen)) {
    return false;
  }
  if (ps.lex.tok == Tok::LParen) {
    size_t toStop = ps.program.size();
    if (!EmitOp(ps, Op::JumpIfFalse, -1) || !Enter(ps)) return false;
    int base = ps.height;
    Next(ps.lex);
    if (!ParseArgument(ps, Tok::RParen) || !EmitOp(ps, Op::Pop, -1) || !EmitConst(ps, 1.0)) return false;
    ps.nesting--;
    size_t toNext = ps.program.size();
    if (!EmitOp(ps, Op::Jump, 0)) return false;
    PatchJump(ps, toStop);
    ps.height = base;
    if (!EmitConst(ps, 0.0)) return false;
    PatchJump(ps, toNext);
  }
  size_t next = ps.program.size();
  if (!EmitOp(ps, Op::WhileNext, -1)) return false;
  ps.program[next].target = top;
  return true;
}

// A call of the function `name`, at its '('. A function of one argument
// called with none gets 0.
bool ParseCall(Parser& ps, const std::string& name) {
  if (!Enter(ps)) return false;
  Next(ps.lex);  // '('
  bool ok;
  if (name == "loop") {
    ok = ParseLoop(ps);
  } else if (name == "while") {
    ok = ParseWhile(ps);
  } else {
    const Function* function = nullptr;
    for (const Function& f : Functions) {
      if (name == f.name) function = &f;
    }
    if (!function) return false;
    Instr instr;
    instr.binary = Op::Nop;
    if (function->arity == 1) {
      if (ps.lex.tok == Tok::RParen) {
        Next(ps.lex);
        if (!EmitConst(ps, 0.0)) return false;
      } else if (!ParseArgument(ps, Tok::RParen)) {
        return false;
      }
      instr.op = Op::Call1;
      instr.function1 = function->function1;
      ok = Emit(ps, instr, 0);
    } else {
      size_t first = ps.program.size();
      if (!ParseArgument(ps, Tok::Comma)) return false;
      size_t second = ps.program.size();
      if (!ParseArgument(ps, Tok::RParen)) return false;
      instr.op = Op::Call2;
      instr.function2 = function->function2;
      ok = EmitPair(ps, first, second, instr);
    }
  }
  ps.nesting--;
  return ok;
}

// A number, a variable, a call or a parenthesised statement list.
bool ParsePrimary(Parser& ps, Target* target) {
  *target = Target{};
  Lexer& lx = ps.lex;
  switch (lx.tok) {
    case Tok::Number: {
      double value = lx.number;
      Next(lx);
      return EmitConst(ps, value);
    }
    case Tok::LParen: {
      if (!Enter(ps)) return false;
      Next(lx);
      if (!ParseSequence(ps, Context::Group, target) || lx.tok != Tok::RParen) return false;
      Next(lx);
      ps.nesting--;
      return true;
    }
    case Tok::Name: {
      if (lx.nameLength > MaxNameLength) return false;
      std::string name = LowerName(lx.nameStart, lx.nameLength);
      Next(lx);
      if (lx.tok == Tok::LParen) return ParseCall(ps, name);
      double* var = FindOrAddVariable(ps.machine, name);
      target->kind = Target::Var;
      target->var = var;
      return EmitVar(ps, Op::PushVar, var, 1);
    }
    default:
      return false;
  }
}

// A primary with any number of [index] after it, then an optional
// assignment to it. base[index] is the memory cell at base + index, base[]
// the one at base.
bool ParseOperand(Parser& ps, Target* target) {
  size_t start = ps.program.size();
  if (!ParsePrimary(ps, target)) return false;
  while (ps.lex.tok == Tok::LBracket) {
    if (!Enter(ps)) return false;
    Next(ps.lex);
    if (ps.lex.tok != Tok::RBracket) {
      size_t index = ps.program.size();
      Target unused;
      if (!ParseSequence(ps, Context::Index, &unused) || !EmitBinary(ps, start, index, Op::Add)) {
        return false;
      }
    }
    if (ps.lex.tok != Tok::RBracket || !EmitOp(ps, Op::MemLoad, 0)) return false;
    Next(ps.lex);
    ps.nesting--;
    target->kind = Target::Memory;
  }
  Op op;
  if (!AssignmentOp(ps.lex.tok, &op)) return true;
  if (target->kind == Target::None || !Enter(ps)) return false;
  Next(ps.lex);
  // The operand's own read goes: the assignment reads or writes in its place.
  ps.program.pop_back();
  if (target->kind == Target::Var) ps.height--;
  Target unused;
  if (!ParseConditional(ps, &unused)) return false;
  bool ok;
  if (target->kind == Target::Var) {
    ok = op == Op::Store ? EmitVar(ps, Op::Store, target->var, 0)
                         : EmitVar(ps, Op::StoreOp, target->var, 0, op);
  } else {
    ok = op == Op::Store ? EmitOp(ps, Op::MemStore, -1) : EmitOp(ps, Op::MemStoreOp, -1, op);
  }
  ps.nesting--;
  *target = Target{};
  return ok;
}

// Prefix operators (- + !) then an operand. The prefixes are gathered in a
// loop, so a long run of them costs no recursion.
bool ParseUnary(Parser& ps, Target* target) {
  std::string prefixes;
  while (ps.lex.tok == Tok::Minus || ps.lex.tok == Tok::Plus || ps.lex.tok == Tok::Not) {
    prefixes.push_back(ps.lex.tok == Tok::Minus ? '-' : ps.lex.tok == Tok::Not ? '!' : '+');
    Next(ps.lex);
  }
  if (!ParseOperand(ps, target)) return false;
  if (prefixes.empty()) return true;
  *target = Target{};
  for (size_t i = prefixes.size(); i-- > 0;) {
    if (prefixes[i] == '-' && !EmitOp(ps, Op::Negate, 0)) return false;
    if (prefixes[i] == '!' && !EmitOp(ps, Op::Not, 0)) return false;
  }
  return true;
}

// Binary operators binding at least as tightly as `minPrecedence`, all
// left-associative. Recursion goes only to tighter levels, so its depth is
// bounded by the number of levels, not by the length of the text.
bool ParseBinary(Parser& ps, int minPrecedence, Target* target) {
  size_t leftStart = ps.program.size();
  if (!ParseUnary(ps, target)) return false;
  for (;;) {
    Op op;
    int precedence = BinaryPrecedence(ps.lex.tok, &op);
    if (precedence == 0 || precedence < minPrecedence) return true;
    *target = Target{};
    Next(ps.lex);
    Target unused;
    if (op == Op::JumpIfFalse || op == Op::JumpIfTrue) {
      // a && b: a; JumpIfFalse L; b; ToBool; Jump E; L: 0; E:   (|| mirrors it)
      size_t shortCut = ps.program.size();
      if (!EmitOp(ps, op, -1)) return false;
      int base = ps.height;
      if (!ParseBinary(ps, precedence + 1, &unused) || !EmitOp(ps, Op::ToBool, 0)) return false;
      size_t skip = ps.program.size();
      if (!EmitOp(ps, Op::Jump, 0)) return false;
      PatchJump(ps, shortCut);
      ps.height = base;
      if (!EmitConst(ps, op == Op::JumpIfTrue ? 1.0 : 0.0)) return false;
      PatchJump(ps, skip);
    } else {
      size_t rightStart = ps.program.size();
      if (!ParseBinary(ps, precedence + 1, &unused) || !EmitBinary(ps, leftStart, rightStart, op)) {
        return false;
      }
    }
  }
}

// cond ? a : b, cond ? a (0 when cond is false) or cond ? : b (0 when it is
// true). The branches may hold assignments.
bool ParseConditional(Parser& ps, Target* target) {
  if (!ParseBinary(ps, 1, target)) return false;
  if (ps.lex.tok != Tok::Question) return true;
  *target = Target{};
  if (!Enter(ps)) return false;
  Next(ps.lex);
  size_t toElse = ps.program.size();
  if (!EmitOp(ps, Op::JumpIfFalse, -1)) return false;
  int base = ps.height;
  Target unused;
  if (ps.lex.tok == Tok::Colon) {
    if (!EmitConst(ps, 0.0)) return false;
  } else if (!ParseConditional(ps, &unused)) {
    return false;
  }
  size_t toEnd = ps.program.size();
  if (!EmitOp(ps, Op::Jump, 0)) return false;
  PatchJump(ps, toElse);
  ps.height = base;
  if (ps.lex.tok == Tok::Colon) {
    Next(ps.lex);
    if (!ParseConditional(ps, &unused)) return false;
  } else if (!EmitConst(ps, 0.0)) {
    return false;
  }
  PatchJump(ps, toEnd);
  ps.nesting--;
  return true;
}

// Statements separated by ';' (empty ones allowed) up to the context's
// terminator, which is left unread; the value is the last statement's.
bool ParseSequence(Parser& ps, Context context, Target* target) {
  int count = 0;
  Target last;
  for (;;) {
    Tok tok = ps.lex.tok;
    if (IsTerminator(tok, context)) break;
    if (tok == Tok::Semicolon) {
      Next(ps.lex);
      continue;
    }
    if (count > 0 && !EmitOp(ps, Op::Pop, -1)) return false;
    if (!ParseConditional(ps, &last)) return false;
    count++;
    if (ps.lex.tok != Tok::Semicolon && !IsTerminator(ps.lex.tok, context)) return false;
  }
  *target = count == 1 ? last : Target{};
  return count > 0;
}

// ---- Exact decimal digits for FormatValue ----------------------------------

// A nonnegative integer of up to 96 32-bit limbs, least significant first:
// enough for the largest double (1024 bits) and for the smallest, whose
// digits are those of 2^52 * 5^1074 (about 2550 bits).
struct BigNumber {
  uint32_t limb[96];
  int count;
};

void MultiplySmall(BigNumber& n, uint32_t factor) {
  uint64_t carry = 0;
  for (int i = 0; i < n.count; i++) {
    uint64_t t = static_cast<uint64_t>(n.limb[i]) * factor + carry;
    n.limb[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry) n.limb[n.count++] = static_cast<uint32_t>(carry);
}

void ShiftLeft(BigNumber& n, int bits) {
  int words = bits / 32, rest = bits % 32;
  uint32_t shifted[96] = {};
  for (int i = 0; i < n.count; i++) {
    uint64_t v = static_cast<uint64_t>(n.limb[i]) << rest;
    shifted[i + words] |= static_cast<uint32_t>(v);
    shifted[i + words + 1] |= static_cast<uint32_t>(v >> 32);
  }
  n.count += words + 1;
  std::memcpy(n.limb, shifted, sizeof shifted);
  while (n.count > 0 && n.limb[n.count - 1] == 0) n.count--;
}

// Divides in place; returns the remainder.
uint32_t DivideSmall(BigNumber& n, uint32_t divisor) {
  uint64_t remainder = 0;
  for (int i = n.count - 1; i >= 0; i--) {
    uint64_t current = (remainder << 32) | n.limb[i];
    n.limb[i] = static_cast<uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  while (n.count > 0 && n.limb[n.count - 1] == 0) n.count--;
  return static_cast<uint32_t>(remainder);
}

// Writes the decimal digits of the finite positive value m * 2^e to
// `digits`, most significant first, and returns how many; the value is
// digits * 10^(*shift).
int ExactDigits(uint64_t m, int e, char* digits, int* shift) {
  while ((m & 1) == 0 && e < 0) {  // fewer factors of 5 to multiply in
    m >>= 1;
    e++;
  }
  BigNumber n;
  n.limb[0] = static_cast<uint32_t>(m);
  n.limb[1] = static_cast<uint32_t>(m >> 32);
  n.count = n.limb[1] ? 2 : 1;
  *shift = 0;
  if (e > 0) {
    ShiftLeft(n, e);
  } else if (e < 0) {
    // m / 2^k = m * 5^k / 10^k.
    int k = -e;
    for (; k >= 13; k -= 13) MultiplySmall(n, 1220703125u);  // 5^13
    uint32_t rest = 1;
    for (; k > 0; k--) rest *= 5;
    MultiplySmall(n, rest);
    *shift = e;
  }
  uint32_t chunks[100];  // base 10^9, least significant first
  int chunkCount = 0;
  while (n.count > 0) chunks[chunkCount++] = DivideSmall(n, 1000000000u);
  int count = 0;
  char top[10];
  int topLength = 0;
  for (uint32_t c = chunks[chunkCount - 1]; c; c /= 10) top[topLength++] = static_cast<char>('0' + c % 10);
  while (topLength > 0) digits[count++] = top[--topLength];
  for (int i = chunkCount - 2; i >= 0; i--) {
    uint32_t c = chunks[i];
    for (int j = 8; j >= 0; j--) {
      digits[count + j] = static_cast<char>('0' + c % 10);
      c /= 10;
    }
    count += 9;
  }
  return count;
}

constexpr int Significant = 20;

// Formats v as "%.20g" into text (at least 40 bytes); returns the length.
int FormatExact(double v, char* text) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  bool negative = (bits >> 63) != 0;
  int exponentField = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
  char* w = text;
  if (exponentField == 0x7FF) {
    const char* word = fraction ? "nan" : negative ? "-inf" : "inf";
    std::strcpy(text, word);
    return static_cast<int>(std::strlen(word));
  }
  if (negative) *w++ = '-';
  if (exponentField == 0 && fraction == 0) {
    *w++ = '0';
    *w = 0;
    return static_cast<int>(w - text);
  }
  uint64_t m = exponentField ? fraction | (uint64_t(1) << 52) : fraction;
  int e = exponentField ? exponentField - 1075 : -1074;

  char digits[800];
  int shift;
  int count = ExactDigits(m, e, digits, &shift);
  int exponent10 = count - 1 + shift;  // of the leading digit

  // Round to 20 significant digits, ties to even: the dropped digits are
  // exact, so a tie is a 5 followed by zeros only.
  char sig[Significant];
  for (int i = 0; i < Significant; i++) sig[i] = i < count ? digits[i] : '0';
  if (count > Significant) {
    char first = digits[Significant];
    bool restNonzero = false;
    for (int i = Significant + 1; i < count && !restNonzero; i++) restNonzero = digits[i] != '0';
    bool up = first > '5' ||
              (first == '5' && (restNonzero || ((sig[Significant - 1] - '0') & 1) != 0));
    if (up) {
      int i = Significant - 1;
      while (i >= 0 && sig[i] == '9') sig[i--] = '0';
      if (i >= 0) {
        sig[i]++;
      } else {
        sig[0] = '1';
        exponent10++;
      }
    }
  }
  int last = Significant - 1;  // trailing zeros are not printed
  while (last > 0 && sig[last] == '0') last--;

  if (exponent10 < -4 || exponent10 >= Significant) {
    *w++ = sig[0];
    if (last > 0) {
      *w++ = '.';
      for (int i = 1; i <= last; i++) *w++ = sig[i];
    }
    *w++ = 'e';
    *w++ = exponent10 < 0 ? '-' : '+';
    int magnitude = exponent10 < 0 ? -exponent10 : exponent10;
    if (magnitude >= 100) *w++ = static_cast<char>('0' + magnitude / 100);
    *w++ = static_cast<char>('0' + magnitude / 10 % 10);
    *w++ = static_cast<char>('0' + magnitude % 10);
  } else if (exponent10 >= 0) {
    for (int i = 0; i <= exponent10; i++) *w++ = sig[i];
    if (last > exponent10) {
      *w++ = '.';
      for (int i = exponent10 + 1; i <= last; i++) *w++ = sig[i];
    }
  } else {
    *w++ = '0';
    *w++ = '.';
    for (int i = 0; i < -exponent10 - 1; i++) *w++ = '0';
    for (int i = 0; i <= last; i++) *w++ = sig[i];
  }
  *w = 0;
  return static_cast<int>(w - text);
}

}  // namespace

ExprMachine* ExprCreateMachine() { return new (std::nothrow) ExprMachine; }

double* ExprRegisterVariable(ExprMachine* machine, const char* name) {
  if (!machine || !name || !IsNameStart(name[0])) return nullptr;
  size_t length = 0;
  for (; name[length]; length++) {
    if (!IsNameChar(name[length]) || length >= MaxNameLength) return nullptr;
  }
  try {
    return FindOrAddVariable(machine, LowerName(name, length));
  } catch (...) {
    return nullptr;
  }
}

ExprCode* ExprCompile(ExprMachine* machine, const char* text, ExprCompileError* error) {
  ExprCompileError ignored;
  if (!error) error = &ignored;
  *error = ExprCompileError::NotAnExpression;
  if (!machine || !text) return nullptr;
  try {
    Parser ps{machine, Lexer{text}, {}, 0, 0, 0};
    Next(ps.lex);
    Target unused;
    if (!ParseSequence(ps, Context::Top, &unused) || ps.lex.tok != Tok::End) {
      *error = ps.error;
      return nullptr;
    }
    ExprCode* code = new ExprCode;
    code->machine = machine;
    code->program = std::move(ps.program);
    code->stack.resize(static_cast<size_t>(ps.maxHeight) + 1);
    *error = ExprCompileError::None;
    return code;
  } catch (...) {
    *error = ExprCompileError::NoMemory;
    return nullptr;
  }
}

bool ExprExecute(ExprCode* code) {
  ExprBudget budget;
  return ExprRun(code, &budget) == ExprOutcome::Done;
}

ExprOutcome ExprRun(ExprCode* code, ExprBudget* budget) {
  if (!code) return ExprOutcome::Done;
  // The run's own cap, within what the command has left.
  const uint64_t left = budget->Spent < budget->Limit ? budget->Limit - budget->Spent : 0;
  const uint64_t limit = left < MaxLoopWork ? left : MaxLoopWork;
  ExprMachine* machine = code->machine;
  const Instr* program = code->program.data();
  size_t size = code->program.size();
  double* stack = code->stack.data();
  size_t sp = 0;  // values on the stack
  size_t pc = 0;
  uint64_t loopWork = 0;
  // Spends the loop work of one more pass through a loop's body; false when
  // the run must stop (`outcome` says why).
  ExprOutcome outcome = ExprOutcome::Done;
  auto spend = [&](uint64_t work) {
    loopWork += work;
    if (loopWork > limit) {
      outcome = ExprOutcome::TooLong;
      return false;
    }
    if (budget->Interrupted && budget->Spent + loopWork >= budget->NextCheck) {
      budget->NextCheck = budget->Spent + loopWork + budget->CheckEvery;
      if (budget->Interrupted(budget->Context)) {
        outcome = ExprOutcome::Interrupted;
        return false;
      }
    }
    return true;
  };
  auto finish = [&] {
    budget->Spent += loopWork;
    return outcome;
  };
  while (pc < size) {
    const Instr& in = program[pc++];
    switch (in.op) {
      case Op::PushConst: stack[sp++] = in.value; break;
      case Op::PushVar: stack[sp++] = *in.var; break;
      case Op::PushVarUnder:
        stack[sp] = stack[sp - 1];
        stack[sp - 1] = *in.var;
        sp++;
        break;
      case Op::Store: *in.var = stack[sp - 1] = Unsigned0(stack[sp - 1]); break;
      case Op::StoreOp: *in.var = stack[sp - 1] = Unsigned0(ApplyBinary(in.binary, *in.var, stack[sp - 1])); break;
      case Op::MemLoad: {
        double* cell = MemoryCell(machine, stack[sp - 1], false);
        stack[sp - 1] = cell ? *cell : 0.0;
        break;
      }
      case Op::MemStore:
      case Op::MemStoreOp: {
        // A cell outside the memory (or in a block that cannot be had)
        // reads 0 and keeps nothing; the assignment's value is unchanged.
        double* cell = MemoryCell(machine, stack[sp - 2], true);
        double value = stack[sp - 1];
        if (in.op == Op::MemStoreOp) value = ApplyBinary(in.binary, cell ? *cell : 0.0, value);
        value = Unsigned0(value);
        if (cell) *cell = value;
        stack[--sp - 1] = value;
        break;
      }
      case Op::Pop: sp--; break;
      case Op::Nop: break;
      case Op::Jump: pc = in.target; break;
      case Op::JumpIfFalse:
        if (!IsTrue(stack[--sp])) pc = in.target;
        break;
      case Op::JumpIfTrue:
        if (IsTrue(stack[--sp])) pc = in.target;
        break;
      case Op::ToBool: stack[sp - 1] = IsTrue(stack[sp - 1]) ? 1.0 : 0.0; break;
      case Op::Negate: stack[sp - 1] = -stack[sp - 1]; break;
      case Op::Not: stack[sp - 1] = IsTrue(stack[sp - 1]) ? 0.0 : 1.0; break;
      case Op::Call1: stack[sp - 1] = in.function1(stack[sp - 1]); break;
      case Op::Call2:
        sp--;
        stack[sp - 1] = in.function2(stack[sp - 1], stack[sp]);
        break;
      case Op::LoopStart: {
        int64_t count = ToInt64(stack[sp - 1]);
        if (count < 1) {
          sp--;
          pc = in.target;
        } else {
          stack[sp - 1] = static_cast<double>(count < MaxLoopCount ? count : MaxLoopCount);
        }
        break;
      }
      case Op::LoopNext:  // the count left is on top
        if (!spend(pc - in.target)) return finish();
        if ((stack[sp - 1] -= 1.0) > 0.0) {
          pc = in.target;
        } else {
          sp--;
        }
        break;
      case Op::WhileNext: {  // the body's value on top, the runs so far below it
        if (!spend(pc - in.target)) return finish();
        bool again = IsTrue(stack[sp - 1]);
        sp--;
        if (again && stack[sp - 1] + 1.0 < static_cast<double>(MaxLoopCount)) {
          stack[sp - 1] += 1.0;
          pc = in.target;
        } else {
          stack[sp - 1] = again ? 1.0 : 0.0;
        }
        break;
      }
      default:
        sp--;
        stack[sp - 1] = ApplyBinary(in.op, stack[sp - 1], stack[sp]);
        break;
    }
  }
  return finish();
}

void ExprFreeCode(ExprCode* code) { delete code; }

void ExprFreeMachine(ExprMachine* machine) { delete machine; }

int FormatValue(double v, char* out, size_t capacity) {
  char text[48];
  int length = FormatExact(v, text);
  if (out && capacity > 0) {
    size_t n = static_cast<size_t>(length) < capacity - 1 ? static_cast<size_t>(length) : capacity - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
  }
  return length;
}
