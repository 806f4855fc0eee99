#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "eval/expression.h"

namespace {

// The editor's sequence: a fresh machine, x registered, compile, run once,
// read x. Empty when the text does not compile.
std::optional<double> Evaluate(const std::string& text) {
  ExprMachine* machine = ExprCreateMachine();
  if (!machine) return std::nullopt;
  double* x = ExprRegisterVariable(machine, "x");
  ExprCode* code = ExprCompile(machine, text.c_str());
  std::optional<double> result;
  if (code) {
    ExprExecute(code);
    result = *x;
  }
  ExprFreeCode(code);
  ExprFreeMachine(machine);
  return result;
}

bool SameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; i++) text += piece;
  return text;
}

struct LanguageCase {
  const char* text;
  double expected;
};

TEST(ExprLanguage, EvaluatesEachFeatureAndPrecedencePair) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const LanguageCase cases[] = {
      // Numbers and constants.
      {"x = 1.5e3", 1500},
      {"x = .5", 0.5},
      {"x = 5.", 5},
      {"x = 2E+2", 200},
      {"x = 25e-2", 0.25},
      {"x = 0.1", 0.1},
      {"x = 1e999", inf},
      {"x = 1e-999", 0},
      {"x = 0x1F", 31},
      {"x = 0XfF", 255},
      {"x = $x1F", 31},
      {"x = $XfF", 255},
      {"x = $'A'", 65},
      {"x = 'A'", 65},
      {"x = 'AB'", 0x4142},
      {"x = $~8", 255},
      {"x = $pi", 3.14159265358979323846},
      {"x = $PI", 3.14159265358979323846},
      {"x = $e", 2.71828182845904523536},
      {"x = $phi", 1.61803398874989484820},
      // Arithmetic.
      {"x = 7 + 2", 9},
      {"x = 7 - 2", 5},
      {"x = 7 * 2", 14},
      {"x = 7 / 2", 3.5},
      {"x = 1 / 0", inf},
      {"x = -1 / 0", -inf},
      {"x = 0 / 0", nan},
      {"x = 2 ^ 10", 1024},
      {"x = 2 ^ 0.5", std::sqrt(2.0)},
      {"x = 7 % 3", 1},
      {"x = 7.9 % 3.9", 1},
      {"x = -7 % 3", 1},
      {"x = -7 % -3", 1},
      {"x = 7 % -3", 1},
      {"x = 7 % 0", 0},
      {"x = 7 % 0.5", 0},
      // Bitwise operators work on the integer parts.
      {"x = 5 | 2", 7},
      {"x = 5.7 | 0", 5},
      {"x = -1.5 | 0", -1},
      {"x = 6 & 3", 2},
      {"x = 6 ~ 3", 5},
      {"x = 4294967296 | 1", 4294967297.0},
      {"x = 1 << 4", 16},
      {"x = 3.9 << 1", 6},
      {"x = 1 << 31", -2147483648.0},
      {"x = 1 << 33", 0},
      {"x = 1 << -1", 0},
      {"x = 16 >> 2", 4},
      {"x = -16 >> 2", 1073741820},
      {"x = -1 >> 0", -1},
      // Comparisons: == and != within 0.00001, === and !== exact.
      {"x = 1 == 1.000001", 1},
      {"x = 1 == 1.0001", 0},
      {"x = 1 != 1.000001", 0},
      {"x = 1 != 1.0001", 1},
      {"x = 1 === 1.000001", 0},
      {"x = 1 === 1", 1},
      {"x = 1 !== 1.000001", 1},
      {"x = 1 !== 1", 0},
      {"x = (1/0) == (1/0)", 1},
      {"x = 1 < 2", 1},
      {"x = 2 < 2", 0},
      {"x = 2 <= 2", 1},
      {"x = 3 > 2", 1},
      {"x = 2 >= 3", 0},
      // Unary operators.
      {"x = -3", -3},
      {"x = - -3", 3},
      {"x = +3", 3},
      {"x = -+-3", 3},
      {"x = !0", 1},
      {"x = !5", 0},
      {"x = !!5", 1},
      {"x = 2 * -3", -6},
      // Logic, with short circuits.
      {"x = 2 && 3", 1},
      {"x = 0 && 3", 0},
      {"x = 0 || 0", 0},
      {"x = 0 || 4", 1},
      {"y = 5; 0 && (y = 7); x = y", 5},
      {"y = 5; 1 && (y = 7); x = y", 7},
      {"y = 5; 1 || (y = 7); x = y", 5},
      {"y = 5; 0 || (y = 7); x = y", 7},
      // Conditionals: the else is optional; branches may assign; only the
      // taken branch runs.
      {"x = 1 ? 2 : 3", 2},
      {"x = 0 ? 2 : 3", 3},
      {"x = 1 ? 2", 2},
      {"x = 0 ? 2", 0},
      {"x = 5; 0 ? x = 2", 5},
      {"1 ? x = 2 : x = 3", 2},
      {"0 ? x = 2 : x = 3", 3},
      {"y = 1; 0 ? (y = 2) : (y = 3); x = y", 3},
      {"x = 0 ? 1 : 0 ? 2 : 3", 3},
      {"x = 1 ? 0 ? 5 : 6 : 7", 6},
      // Assignments.
      {"x = 3; x += 2", 5},
      {"x = 3; x -= 2", 1},
      {"x = 3; x *= 2", 6},
      {"x = 3; x /= 2", 1.5},
      {"x = 7; x %= 4", 3},
      {"x = 2; x ^= 3", 8},
      {"x = 5; x |= 2", 7},
      {"x = 6; x &= 3", 2},
      {"x = 6; x ~= 3", 5},
      {"x = y = 4; x = x + y", 8},
      {"x = (y = 2) + 1; x = x * y", 6},
      {"(x) = 4", 4},
      // Sequences and grouping.
      {"x = (1; 2; 3)", 3},
      {"x = 4;", 4},
      {"x = 1;; x = 2;", 2},
      {"x = (y = 2; y * 5)", 10},
      {"x = (2 + 3) * 4", 20},
      // Variables: 0 until assigned, case-insensitive, letters digits _ and .
      {"x = never_set", 0},
      {"Foo = 3; x = FOO", 3},
      {"X = 9", 9},
      {"a.b_2 = 4; x = a.b_2", 4},
      {"_t1 = 1; x = _t1 + 1", 2},
      {"sin = 2; x = sin", 2},
      // Functions, names case-insensitive.
      {"x = sin(0.5)", std::sin(0.5)},
      {"x = SIN(0.5)", std::sin(0.5)},
      {"x = cos(0.5)", std::cos(0.5)},
      {"x = tan(0.5)", std::tan(0.5)},
      {"x = asin(0.5)", std::asin(0.5)},
      {"x = acos(0.5)", std::acos(0.5)},
      {"x = atan(0.5)", std::atan(0.5)},
      {"x = atan2(1, 2)", std::atan2(1.0, 2.0)},
      {"x = sqrt(16)", 4},
      {"x = sqr(-3)", 9},
      {"x = pow(2, 3)", 8},
      {"x = exp(1)", std::exp(1.0)},
      {"x = log(8)", std::log(8.0)},
      {"x = log10(1000)", 3},
      {"x = abs(-2.5)", 2.5},
      {"x = min(3, -1)", -1},
      {"x = max(3, -1)", 3},
      {"x = sign(-4)", -1},
      {"x = sign(0)", 0},
      {"x = sign(2)", 1},
      {"x = floor(-2.5)", -3},
      {"x = ceil(-2.5)", -2},
      {"x = round(-2.5)", -3},
      {"x = invsqrt(4)", 0.5},
      {"x = hypot(3, 4)", 5},
      {"x = max(1; 5, 2)", 5},
      {"x = min(max(1, 2), 3) + 1", 3},
      // Blanks and comments.
      {"x = 1 /* two */ + 2 // the rest\n + 4", 7},
      {"\tx\r\n=\n3 ", 3},
      // Precedence pairs, tightest first: unary, ^, % << >>, /, *, -, +,
      // & | ~, comparisons, && ||, ?:.
      {"x = -2 ^ 2", 4},
      {"x = !0 ^ 2", 1},
      {"x = 2 ^ 3 % 5", 3},
      {"x = 1 << 5 % 3", 2},
      {"x = 5 % 3 << 2", 8},
      {"x = 16 / 2 << 1", 4},
      {"x = 49 * 1 / 49", 49 * (1.0 / 49)},
      {"x = 2 - 3 * 4", -10},
      {"x = 0.1 + 0.2 - 0.3", 0.1 + (0.2 - 0.3)},
      {"x = 3 | 1 + 1", 3},
      {"x = 2 & 1 | 4", 4},
      {"x = 3 ~ 1 & 0", 0},
      {"x = 8 | 1 & 6", 0},
      {"x = 3 ~ 2 == 1", 1},
      {"x = 1 + 1 == 2", 1},
      {"x = !1 == 0", 1},
      {"x = 1 < 2 || 0", 1},
      {"x = 0 && 0 || 1", 1},
      {"x = 1 || 0 && 0", 0},
      {"x = 1 && 0 ? 5 : 6", 6},
      {"x = 0 ? 5 : 6", 6},
      // Associativity within a level: left, including ^.
      {"x = 2 ^ 3 ^ 2", 64},
      {"x = 17 % 10 % 4", 3},
      {"x = 16 >> 2 << 1", 8},
      {"x = 64 / 4 / 2", 8},
      {"x = 10 - 4 - 3", 3},
      {"x = 3 > 2 > 1", 0},
  };
  for (const LanguageCase& c : cases) {
    std::optional<double> value = Evaluate(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_TRUE(SameValue(*value, c.expected)) << c.text << " gave " << *value << ", expected "
                                               << c.expected;
  }
}

TEST(ExprLanguage, RefusesTextsThatDoNotCompile) {
  const std::string longName(128, 'a');
  const char* texts[] = {
      "", "   ", ";", "// only a comment", "2+", ")", "(", "(1", "1)", "()", "(;)",
      "x =", "x = 1,2", "1 2", "2x", "1..2", "1 +* 2", "x == ", "1 ? ", "1 ? 2 :", "1 ? 2 : 3 : 4",
      "3 = 4", "x + 1 = 2", "(x; 1) = 2", "(1 + 2) = 3", "sin(1) = 2", "x = 1 = 2",
      "foo(1)", "x(1)", "sin(1, 2)", "min(1)", "min()", "max(1, 2, 3)", "sin 1",
      "band(1, 2)", "bor(1, 2)", "sigmoid(1, 2)", "if(1, 2, 3)",
      "loop(3)", "loop(1, 2, 3)", "while(1, 2)", "while(1)(", "while(1)()", "sin(1)(2)", "a[1", "a[1)", "a]", "a[1]]", "[1]",
      "$q", "$pix", "$x", "$~", "0x", "0xg", "'ABCDE'", "'A", "/* open", "@", "#",
      "x <<= 1",
  };
  for (const char* text : texts) EXPECT_FALSE(Evaluate(text).has_value()) << text;
  EXPECT_FALSE(Evaluate("x = " + longName).has_value());
  EXPECT_TRUE(Evaluate("x = " + longName.substr(1)).has_value());

  ExprMachine* machine = ExprCreateMachine();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(ExprCompile(machine, nullptr), nullptr);
  EXPECT_EQ(ExprCompile(nullptr, "x = 1"), nullptr);
  ExprFreeMachine(machine);
}

TEST(ExprMachine, SharesVariablesBetweenCodesAndTheCaller) {
  ExprMachine* machine = ExprCreateMachine();
  ASSERT_NE(machine, nullptr);
  double* x = ExprRegisterVariable(machine, "x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(*x, 0);
  EXPECT_EQ(ExprRegisterVariable(machine, "X"), x);
  EXPECT_EQ(ExprRegisterVariable(machine, "x"), x);
  for (const char* bad : {"", "1a", "a b", ".a", "a+"})
    EXPECT_EQ(ExprRegisterVariable(machine, bad), nullptr) << bad;
  EXPECT_EQ(ExprRegisterVariable(machine, std::string(128, 'v').c_str()), nullptr);
  EXPECT_EQ(ExprRegisterVariable(nullptr, "x"), nullptr);

  *x = 5;
  ExprCode* doubling = ExprCompile(machine, "x = x * 2; y += 1");
  ASSERT_NE(doubling, nullptr);
  ExprExecute(doubling);
  ExprExecute(doubling);
  EXPECT_EQ(*x, 20);
  double* y = ExprRegisterVariable(machine, "Y");  // created by the compile
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(*y, 2);

  ExprCode* reader = ExprCompile(machine, "x = y");  // a second code on the same machine
  ASSERT_NE(reader, nullptr);
  ExprExecute(reader);
  EXPECT_EQ(*x, 2);
  ExprFreeCode(reader);
  ExprFreeCode(doubling);
  ExprExecute(nullptr);
  ExprFreeCode(nullptr);
  ExprFreeMachine(machine);
  ExprFreeMachine(nullptr);
}

TEST(ExprBounds, DeepTextsAreRefusedAndLongFlatOnesEvaluate) {
  const int n = 100000;
  // Nesting: refused cleanly when deep, fine at a depth people type.
  EXPECT_FALSE(Evaluate("x = " + Repeat("(", n) + "1" + Repeat(")", n)).has_value());
  EXPECT_FALSE(Evaluate("x = " + Repeat("(", n)).has_value());
  EXPECT_FALSE(Evaluate("x = " + Repeat("sin(", n) + "0" + Repeat(")", n)).has_value());
  EXPECT_FALSE(Evaluate(Repeat("y = ", n) + "1").has_value());
  EXPECT_FALSE(Evaluate("x = " + Repeat("0 ? 0 : ", n) + "1").has_value());
  EXPECT_FALSE(Evaluate("x = " + Repeat("a[", n) + "1" + Repeat("]", n)).has_value());
  EXPECT_FALSE(Evaluate("x = " + Repeat("loop(1, ", n) + "1" + Repeat(")", n)).has_value());
  EXPECT_FALSE(Evaluate("x = " + Repeat("while(", n) + "0" + Repeat(")", n)).has_value());
  EXPECT_FALSE(Evaluate("x = " + Repeat("1 + a = ", n) + "1").has_value());
  EXPECT_EQ(Evaluate("x = " + Repeat("(", 100) + "1" + Repeat(")", 100)), 1.0);
  EXPECT_EQ(Evaluate("x = " + Repeat("(1 + ", 100) + "1" + Repeat(")", 100)), 101.0);
  EXPECT_EQ(Evaluate(Repeat("y = ", 50) + "x = 3"), 3.0);
  EXPECT_EQ(Evaluate("x = " + Repeat("0 ? 0 : ", 50) + "1"), 1.0);
  EXPECT_EQ(Evaluate("x = " + Repeat("loop(2, ", 10) + "a += 1" + Repeat(")", 10) + "; x = a"), 1024.0);
  EXPECT_EQ(Evaluate("x = " + Repeat("1 + a = ", 50) + "1"), 51.0);

  // Long flat texts: a value per term, no recursion per term.
  EXPECT_EQ(Evaluate("x = 1" + Repeat(" + 1", n - 1)), static_cast<double>(n));
  EXPECT_EQ(Evaluate("x = 0" + Repeat(" || 0", n - 2) + " || 1"), 1.0);
  EXPECT_EQ(Evaluate("x = 1" + Repeat(" && 1", n - 1)), 1.0);
  EXPECT_EQ(Evaluate("x = 1" + Repeat(" - 1 * 2 ^ 0 % 7", n - 1)), static_cast<double>(2 - n));
  EXPECT_EQ(Evaluate(Repeat("x += 1;", n)), static_cast<double>(n));
  EXPECT_EQ(Evaluate("x = " + Repeat("-", n) + "3"), 3.0);
  EXPECT_EQ(Evaluate("x = " + Repeat("!", n - 1) + "0"), 1.0);
  EXPECT_EQ(Evaluate("a[0] = 5; x = a" + Repeat("[0]", n)), 0.0);  // each [0] reads the cell its left side names
  EXPECT_EQ(Evaluate("x = 1" + Repeat(" & 1 | 2 ~ 3", n - 1)), 0.0);
}

// The value of x after "x=" and `text`, as the editor evaluates it.
std::optional<double> EvaluateX(const std::string& text) { return Evaluate("x=" + text); }

// One row per way the language behaves; the expected values are those of
// the language's reference library, except where a row says otherwise.
TEST(ExprLanguage, FollowsTheReferenceLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const LanguageCase cases[] = {
      // & | ~ are one left-associative level, as are % << >> and && ||.
      {"8&6|6", 6},
      {"6|6&8", 0},
      {"6<<5%1", 0},
      {"0&&0||1", 1},
      // A value is true when its magnitude is at least 0.00001.
      {"0.000001?8:2", 2},
      {"0.00001?8:2", 8},
      {"-0.000001?8:2", 2},
      {"!0.000001", 1},
      {"0.000001||0", 0},
      {"1&&0.000001", 0},
      {"0/0?8:2", 2},
      // An assignment is a value inside an expression.
      {"1+a=2", 3},
      {"2*a=3", 6},
      {"-a=2", -2},
      {"!a=0", 1},
      {"(a=1+2*3; a)", 7},
      {"(a=b=4; a+b)", 8},
      {"(1?a=2:a=3; a)", 2},
      {"(a=0?1:2; a)", 2},
      // % works on the integer parts of the magnitudes.
      {"-7%3", 1},
      {"7.9%-3.9", 1},
      {"7%0", 0},
      // ~ is a 64-bit exclusive or; $~N has N bits set, at most 53.
      {"256~4294967296", 4294967552.0},
      {"$~64", 9007199254740991.0},
      {"$~1000", 9007199254740991.0},
      {"$~0", 0},
      // A variable operand is read when its operator applies, after the
      // other operand's assignments.
      {"a-=a+=1", 0},
      {"a+(a=1)", 2},
      {"(a=1)+a", 2},
      {"(a=2; a*(a+=1))", 9},
      {"(a=3; max(a, a=5))", 5},
      // loop runs its body the integer part of its count times; its value
      // is 1 when the body ran.
      {"loop(3,a+=2)", 1},
      {"(loop(3,a+=2); a)", 6},
      {"(loop(2.9,a+=1); a)", 2},
      {"loop(0,a+=1)", 0},
      {"(loop(-5,a+=1); a)", 0},
      {"(a=4; loop(a,a-=1); a)", 0},
      {"(loop(1e300,a+=1); a)", 1048576},
      {"(loop(3,loop(4,a+=1)); a)", 12},
      // while runs its body while the body's value is true.
      {"(while(a+=1; a<5); a)", 5},
      {"(while(a+=1; a<5))", 0},
      {"(while(a+=1); a)", 1048576},
      {"(while(a<5)(a+=1; b+=2); b)", 10},
      {"while(a<5)(a+=1)", 0},
      {"(while(0)(a=1); a)", 0},
      // Memory: base[index] is the cell at base + index, per evaluation.
      {"a[3]=4", 4},
      {"(a[3]=4; a[3])", 4},
      {"(a[3]=4; 1[2])", 4},
      {"(a=3; a[]=7; 0[3])", 7},
      {"(a[3]=4; a[3]+=2; a[3])", 6},
      {"(a[1]=2; a[a[1]]=5; a[2])", 5},
      {"(i=1; a[i]=(i=7); a[1])", 7},
      {"(a[1.99999]=4; a[2])", 4},
      {"(a[-0.5]=3; a[0])", 3},
      {"(a[8388607]=2; a[8388607])", 2},
      {"a[5]", 0},
      // Outside the memory a cell reads 0 and keeps nothing (the library
      // shares one cell there, so a[-2] would read back 5).
      {"a[-1]=5", 5},
      {"(a[-1]=5; a[-2])", 0},
      {"(a[8388608]=2; a[8388608])", 0},
      {"(a[0/0]=2; a[0/0])", 0},
      // Functions of one argument called with none get 0.
      {"sin()", 0},
      {"cos()", 1},
      // The empty branch of ?: is 0.
      {"1?:5", 0},
      {"0?:5", 5},
      // Character constants.
      {"'A'", 65},
      {"''", 0},
      {"'\\n'", 10},
      {"'\\x41'", 65},
      {"'\\x41\\x42'", 0x4142},
      {"'\\''", 39},
      // Kept where the library's value is plainly wrong or the text is
      // one it refuses (it gives 0 for all of these).
      {"1/0", inf},
      {"0/0", nan},
      {"sqrt(-16)", nan},
      {"invsqrt(4)", 0.5},
      {"1e3", 1000},
      {"round(2.5)", 3},
      {"hypot(3,4)", 5},
      {"9223372036854775807|0", 9223372036854775807.0},
  };
  for (const LanguageCase& c : cases) {
    std::optional<double> value = EvaluateX(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_TRUE(SameValue(*value, c.expected)) << c.text << " gave " << *value << ", expected "
                                               << c.expected;
  }
  // Zero is stored without its sign.
  for (const char* text : {"0*-1", "-0", "(a=-0; a)", "(a[0]=-0; a[0])", "(a=1; a*=-0)"}) {
    std::optional<double> value = EvaluateX(text);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(*value, 0.0) << text;
    EXPECT_FALSE(std::signbit(*value)) << text;
  }
}

TEST(ExprLanguage, RandIsBelowItsRangeAndVaries) {
  const struct {
    const char* text;
    double below;
  } cases[] = {{"rand(10)", 10}, {"rand(2.9)", 2}, {"rand(0.5)", 1}, {"rand(-3)", 1}, {"rand()", 1}};
  for (const auto& c : cases) {
    double first = -1;
    bool varied = false;
    for (int i = 0; i < 200; i++) {
      std::optional<double> value = EvaluateX(c.text);
      ASSERT_TRUE(value.has_value()) << c.text;
      EXPECT_GE(*value, 0.0) << c.text;
      EXPECT_LT(*value, c.below) << c.text;
      if (i == 0) first = *value;
      varied = varied || *value != first;
    }
    EXPECT_TRUE(varied) << c.text << " gave " << first << " 200 times";
  }
}

TEST(ExprMachine, MemoryBelongsToItsMachine) {
  ExprMachine* machine = ExprCreateMachine();
  ASSERT_NE(machine, nullptr);
  double* x = ExprRegisterVariable(machine, "x");
  ExprCode* writer = ExprCompile(machine, "a[100000] = 6");
  ExprCode* reader = ExprCompile(machine, "x = 100000[]");
  ASSERT_NE(writer, nullptr);
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(ExprExecute(writer));
  EXPECT_TRUE(ExprExecute(reader));
  EXPECT_EQ(*x, 6);
  ExprFreeCode(writer);
  ExprFreeCode(reader);
  ExprFreeMachine(machine);
  EXPECT_EQ(EvaluateX("100000[]"), 0.0);  // a new machine starts empty
}

// Nested loops could run for minutes; the run is stopped and says so.
TEST(ExprBounds, RunawayLoopsAreStopped) {
  const struct {
    const char* text;
    bool finishes;
  } cases[] = {
      {"x = loop(1048576, loop(1048576, a += 1))", false},
      {"x = while(while(a += 1) + 1)", false},
      {"x = loop(1000, loop(1000, a += 1)); x = a", true},
      {"x = loop(1048576, a += 1); x = a", true},
  };
  for (const auto& c : cases) {
    ExprMachine* machine = ExprCreateMachine();
    ASSERT_NE(machine, nullptr);
    double* x = ExprRegisterVariable(machine, "x");
    ExprCode* code = ExprCompile(machine, c.text);
    ASSERT_NE(code, nullptr) << c.text;
    EXPECT_EQ(ExprExecute(code), c.finishes) << c.text;
    if (c.finishes) {
      EXPECT_GE(*x, 1000000) << c.text;
    }
    ExprFreeCode(code);
    ExprFreeMachine(machine);
  }
  EXPECT_TRUE(ExprExecute(nullptr));
}

// Runs share a budget: what one spends the next no longer has; the check
// is asked as the work passes each CheckEvery, and stops the run at once.
TEST(ExprBounds, RunsShareABudgetAndCanBeInterrupted) {
  ExprMachine* machine = ExprCreateMachine();
  ASSERT_NE(machine, nullptr);
  double* a = ExprRegisterVariable(machine, "a");
  ExprCode* code = ExprCompile(machine, "loop(1048576, a += 1)");
  ASSERT_NE(code, nullptr);
  ExprBudget budget;
  int runs = 0;
  while (ExprRun(code, &budget) == ExprOutcome::Done) runs++;
  EXPECT_GT(runs, 8);   // a few million of work each ...
  EXPECT_LT(runs, 64);  // ... within one run's worth in all
  EXPECT_GE(budget.Spent, ExprRunWork);

  struct Asked {
    int Times = 0, StopAt = 3;
  } asked;
  ExprBudget interrupted;
  interrupted.CheckEvery = interrupted.NextCheck = 1 << 20;
  interrupted.Context = &asked;
  interrupted.Interrupted = [](void* context) {
    auto* a = static_cast<Asked*>(context);
    return ++a->Times == a->StopAt;
  };
  *a = 0;
  EXPECT_EQ(ExprRun(code, &interrupted), ExprOutcome::Interrupted);
  EXPECT_EQ(asked.Times, 3);
  EXPECT_LT(*a, 1048576);  // stopped inside the loop
  EXPECT_GT(*a, 0);
  ExprFreeCode(code);
  ExprFreeMachine(machine);
}

// Why a text does not compile: too deep is told apart from the rest.
TEST(ExprBounds, CompileSaysWhyATextIsRefused) {
  ExprMachine* machine = ExprCreateMachine();
  ASSERT_NE(machine, nullptr);
  const struct {
    std::string Text;
    ExprCompileError Error;
  } cases[] = {
      {"x = " + Repeat("(", ExprMaxNesting + 1) + "1" + Repeat(")", ExprMaxNesting + 1), ExprCompileError::TooDeep},
      {"x = price list", ExprCompileError::NotAnExpression},
      {"x = 2 +", ExprCompileError::NotAnExpression},
      {"x = " + Repeat("(", 20) + "1" + Repeat(")", 20), ExprCompileError::None},
  };
  for (const auto& c : cases) {
    ExprCompileError error = ExprCompileError::NoMemory;
    ExprCode* code = ExprCompile(machine, c.Text.c_str(), &error);
    EXPECT_EQ(error, c.Error) << c.Text.substr(0, 40);
    EXPECT_EQ(code != nullptr, c.Error == ExprCompileError::None);
    ExprFreeCode(code);
  }
  ExprFreeMachine(machine);
}

// ---- Random expressions against a direct evaluation of their trees ---------

// A random expression tree, written out with only the parentheses that the
// precedence rules need (and some more), and its value computed straight
// from the tree with the language's rules.
struct RandomExpression {
  std::mt19937_64& random;
  std::string text;

  int Pick(int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); }

  // Binding strength of each binary operator (higher binds tighter).
  static int Level(const std::string& op) {
    if (op == "^") return 9;
    if (op == "%" || op == "<<" || op == ">>") return 8;
    if (op == "/") return 7;
    if (op == "*") return 6;
    if (op == "-") return 5;
    if (op == "+") return 4;
    if (op == "&" || op == "|" || op == "~") return 3;
    if (op == "&&" || op == "||") return 1;
    return 2;  // comparisons
  }

  static int64_t Int(double v) {
    if (!(v == v)) return 0;
    if (v >= 9223372036854775808.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(v);
  }
  static bool Truth(double v) { return std::fabs(v) >= 0.00001; }

  static double Apply(const std::string& op, double a, double b) {
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    if (op == "/") return a / b;
    if (op == "^") return std::pow(a, b);
    if (op == "%") {
      uint64_t d = static_cast<uint64_t>(Int(std::fabs(b)));
      return d ? static_cast<double>(static_cast<uint64_t>(Int(std::fabs(a))) % d) : 0.0;
    }
    if (op == "<<" || op == ">>") {
      uint64_t bits = static_cast<uint32_t>(Int(a));
      unsigned count = static_cast<uint32_t>(Int(b)) & 63;
      bits = op == "<<" ? bits << count : bits >> count;
      return static_cast<int32_t>(static_cast<uint32_t>(bits));
    }
    if (op == "&") return static_cast<double>(Int(a) & Int(b));
    if (op == "|") return static_cast<double>(Int(a) | Int(b));
    if (op == "~") return static_cast<double>(Int(a) ^ Int(b));
    if (op == "&&") return Truth(a) && Truth(b);
    if (op == "||") return Truth(a) || Truth(b);
    if (op == "==") return a == b || std::fabs(a - b) < 0.00001;
    if (op == "!=") return !(a == b || std::fabs(a - b) < 0.00001);
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    return a >= b;
  }

  // Appends an expression whose loosest operator binds at `level` or
  // tighter (10: a unary operand; 0: anything) and returns its value.
  double Generate(int depth, int level) {
    static const char* const Numbers[] = {"0", "1", "2", "3", "7", "16", "0.5", "2.5", "0.000001", "0.00001", "1000"};
    static const char* const Operators[] = {"+", "-", "*", "/", "^", "%", "<<", ">>", "&", "|", "~",
                                            "&&", "||", "==", "!=", "<", ">", "<=", ">="};
    int kind = depth <= 0 ? 0 : Pick(10);
    if (kind <= 2) {
      const char* number = Numbers[Pick(11)];
      text += number;
      return std::strtod(number, nullptr);
    }
    if (kind == 3 || (kind == 4 && level > 0)) {  // a parenthesised expression
      text += "(";
      double v = Generate(depth - 1, 0);
      text += ")";
      return v;
    }
    if (kind == 4) {  // cond ? a : b, only where anything may stand
      double c = Generate(depth - 1, 1);
      text += " ? ";
      double a = Generate(depth - 1, 0);
      text += " : ";
      double b = Generate(depth - 1, 0);
      return Truth(c) ? a : b;
    }
    if (kind == 5) {  // a prefix
      int which = Pick(3);
      text += which == 0 ? "-" : which == 1 ? "!" : "+";
      double v = Generate(depth - 1, 10);
      return which == 0 ? -v : which == 1 ? (Truth(v) ? 0.0 : 1.0) : v;
    }
    std::string op = Operators[Pick(19)];
    int own = Level(op);
    bool wrap = own < level;
    if (wrap) text += "(";
    double a = Generate(depth - 1, own);  // the left side may hold its own level
    text += Pick(2) ? " " + op + " " : op;
    if (op == "-" || op == "+" || op == "<" || op == ">" || op == "&" || op == "|") text += " ";
    double b = Generate(depth - 1, own + 1);
    if (wrap) text += ")";
    return Apply(op, a, b);
  }
};

TEST(ExprLanguage, RandomExpressionsMatchTheirTrees) {
  std::mt19937_64 random(20261215);
  int checked = 0;
  for (int i = 0; i < 30000; i++) {
    RandomExpression expression{random, {}};
    double expected = expression.Generate(1 + i % 6, 0);
    std::optional<double> value = EvaluateX(expression.text);
    ASSERT_TRUE(value.has_value()) << expression.text;
    if (expected == 0.0) expected = 0.0;  // zero is stored without its sign
    if (!SameValue(*value, expected)) {
      ADD_FAILURE() << expression.text << " gave " << *value << ", expected " << expected;
      if (++checked > 10) break;
    }
  }
}

// ---- FormatValue -------------------------------------------------------------

std::string Format(double v) {
  char text[64];
  FormatValue(v, text, sizeof text);
  return text;
}

TEST(FormatValue, WritesTwentySignificantDigits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.10000000000000000555"},
      {1.0 / 3, "0.33333333333333331483"},
      {42, "42"},
      {1e25, "1.0000000000000000906e+25"},
      {1e21, "1e+21"},
      {1e-5, "1.0000000000000000818e-05"},
      {0.0001, "0.00010000000000000000479"},
      {5e-324, "4.9406564584124654418e-324"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "-0"},
      {inf, "inf"},
      {-inf, "-inf"},
      {nan, "nan"},
      {-nan, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.value), c.text);

  // snprintf's contract: the full length back, a truncated terminated text.
  char small[5];
  EXPECT_EQ(FormatValue(0.1, small, sizeof small), 22);
  EXPECT_STREQ(small, "0.10");
  EXPECT_EQ(FormatValue(-inf, nullptr, 0), 4);
}

// The C library on Linux prints exact digits, so it is the reference here.
TEST(FormatValue, AgreesWithGlibcPrintf) {
  std::mt19937_64 random(20240611);
  std::vector<double> values;
  auto fromBits = [](uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  };
  for (int i = 0; i < 200000; i++) values.push_back(fromBits(random()));
  for (int i = 0; i < 20000; i++) {  // subnormals
    values.push_back(fromBits(random() & ((uint64_t(1) << 52) - 1)));
    values.push_back(fromBits((random() & 0xFFFFFFFF) | (uint64_t(random() & 1) << 63)));
  }
  for (int i = 0; i < 20000; i++) {  // the largest binades
    uint64_t exponent = 2030 + random() % 17;
    values.push_back(fromBits((exponent << 52) | (random() & ((uint64_t(1) << 52) - 1))));
  }
  for (int i = 0; i < 20000; i++) {  // integers
    values.push_back(static_cast<double>(static_cast<int64_t>(random()) >> (random() % 64)));
  }
  for (int k = -330; k <= 310; k++) {  // powers of ten and their neighbours
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", k);
    double p = std::strtod(text, nullptr);
    values.push_back(p);
    values.push_back(std::nextafter(p, 0.0));
    values.push_back(std::nextafter(p, std::numeric_limits<double>::infinity()));
    values.push_back(p * 9.99999999999999999);
    values.push_back(9.5 * p);
  }
  // Exact ties at the 21st digit: m / 2^k with m odd, where m * 5^k has 21
  // digits ending in 5; both neighbours of each tie in the 20th digit occur.
  for (int k = 8; k <= 30; k++) {
    double low = std::ceil(1e20 / std::pow(5.0, k));
    double high = std::min(1e21 / std::pow(5.0, k), 9007199254740991.0);
    if (low >= high) continue;
    std::uniform_int_distribution<uint64_t> pick(static_cast<uint64_t>(low), static_cast<uint64_t>(high) - 1);
    for (int i = 0; i < 2000; i++) values.push_back(std::ldexp(static_cast<double>(pick(random) | 1), -k));
  }
  values.push_back(std::numeric_limits<double>::max());
  values.push_back(std::numeric_limits<double>::min());
  values.push_back(std::numeric_limits<double>::denorm_min());

  int mismatches = 0;
  for (double v : values) {
    char expected[64];
    if (std::isnan(v)) {
      std::strcpy(expected, "nan");
    } else {
      std::snprintf(expected, sizeof expected, "%.20g", v);
    }
    char actual[64];
    int length = FormatValue(v, actual, sizeof actual);
    if (std::strcmp(expected, actual) != 0 || length != static_cast<int>(std::strlen(expected))) {
      if (++mismatches <= 10) ADD_FAILURE() << "expected " << expected << " got " << actual;
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << values.size();
}

}  // namespace
