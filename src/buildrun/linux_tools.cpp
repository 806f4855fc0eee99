#include "buildrun/linux_tools.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/cp437_unicode.h"
#include "platform/paths.h"
#include "platform/services.h"

// ============================================================ Help panels

const char* const GnuMakefileRows[] = {
    "Error with in-line makefile.", "To use this feature, format", "your program like this:",
    "#if 0 //$ make -f a.c",        "a: a.c; cc a.c -o a",         "ifeq (0,1)",
    "#endif",                       "",                            "#include <stdio.h>",
    "int main(void)",               "   { puts(\"hi\"); return 0; }", "",
    "#if 0",                        "endif",                       "#endif",
};
const int32_t GnuMakefileRowCount = static_cast<int32_t>(std::size(GnuMakefileRows));

const char* const LinuxJavaRows[] = {
    "Error: JAVA SDK not in path. F5 compile logic is:",
    "if (current file extension is .java)",
    "{",
    "   $ javac THIS.java",
    "   $ java -cp [THIS path] THIS   (in a terminal)",
    "} else make ...",
};
const int32_t LinuxJavaRowCount = static_cast<int32_t>(std::size(LinuxJavaRows));

// ============================================================ Tool output

// The character a code point of the tools' output shows as.
static char ShownAs(char32_t code) {
  switch (code) {
    case 0x2018: case 0x2019: return '\'';  // gcc quotes names with these
    case 0x201C: case 0x201D: return '"';
    default: break;
  }
  uint8_t byte = UnicodeToCp437(code);
  // The font's symbols in the control range would be taken for control bytes.
  return byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
}

// The code point of the well-formed sequence at `in` and its length in
// bytes; 0 when the bytes there are not one.
static int SequenceAt(const uint8_t* in, char32_t* code) {
  uint8_t lead = in[0];
  int length = lead >= 0xF0 ? (lead < 0xF5 ? 4 : 0) : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0) return 0;
  char32_t value = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((in[i] & 0xC0) != 0x80) return 0;  // the zero at the end stops here too
    value = value << 6 | (in[i] & 0x3F);
  }
  constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return 0;
  *code = value;
  return length;
}

int32_t Utf8ToCp437InPlace(char* text) {
  const uint8_t* in = reinterpret_cast<const uint8_t*>(text);
  char* out = text;
  while (*in) {
    if (*in < 0x80) {
      *out++ = static_cast<char>(*in++);
      continue;
    }
    char32_t code = 0;
    int length = SequenceAt(in, &code);
    *out++ = length ? ShownAs(code) : '?';
    in += length ? length : 1;
  }
  *out = 0;
  return static_cast<int32_t>(out - text);
}

// ============================================================ Starting the program

bool LinuxProgramName(const char* file, char* out, size_t capacity) {
  if (!PlatformFullPath(file, out, capacity)) return false;
  char* name = NamePartOf(out);
  char* dot = strrchr(name, '.');
  if (!dot || dot == name) return false;
  *dot = 0;
  return true;
}

// What the terminal runs: the program with its arguments ("$0" "$@", so
// that no name is read as shell text), then a line that waits for Enter.
constexpr const char* WaitingScript =
    "\"$0\" \"$@\"; printf '\\n(exit code %d) Press Enter to close this window.' \"$?\"; read -r line";

bool StartInTerminal(const char* const* arguments) {
  char terminal[ToolPathBytes];
  FindOnPath("x-terminal-emulator", terminal, false);
  const char* chosen = terminal;
  const char* named = getenv("TERMINAL");
  if (!chosen[0] && named && named[0]) chosen = named;
  if (!chosen[0]) FindOnPath("xterm", terminal, false);
  if (!chosen[0]) return false;
  std::vector<const char*> line = {chosen, "-e", "sh", "-c", WaitingScript};
  for (const char* const* argument = arguments; *argument; ++argument) line.push_back(*argument);
  line.push_back(nullptr);
  SpawnProgram(chosen, line.data());
  return true;
}
