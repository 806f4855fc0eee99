// F5 with the Linux tools (GNU make, gcc, javac): their help panels, their
// UTF-8 output read as CP437, the program's name and the terminal window
// a built program runs in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/services.h"

// Whether F5 drives the Linux tools on this platform.
inline bool LinuxTools() { return PlatformToolFamily() == ToolFamily::Linux; }

// The rows of the fixed help panels for the Linux tools: the in-line
// makefile written for GNU make, and the Java rules.
extern const char* const GnuMakefileRows[];
extern const int32_t GnuMakefileRowCount;
extern const char* const LinuxJavaRows[];
extern const int32_t LinuxJavaRowCount;

// Turns the UTF-8 text at `text` into CP437 in place and returns its new
// length: curly quotes become straight ones, a character without a CP437
// form (or one the panels cannot show) becomes '?', and so does each byte
// that is not part of a well-formed sequence. ASCII stays as it is.
int32_t Utf8ToCp437InPlace(char* text);

// The program that the make tool builds from `file`: its full path without
// the extension (the last '.' of the name, not of a folder). False when
// the name has no extension (the program would be the file itself) or the
// path does not fit in `capacity` bytes.
bool LinuxProgramName(const char* file, char* out, size_t capacity);

// Starts `arguments` (argument 0 the program, then its arguments, ending in
// nullptr) in a terminal window that waits for Enter once the program has
// ended: x-terminal-emulator, else $TERMINAL, else xterm. The arguments
// reach the program one by one; none is read by a shell. False when there
// is no terminal to start.
bool StartInTerminal(const char* const* arguments);
