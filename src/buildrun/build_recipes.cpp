#include "buildrun/build_recipes.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "buildrun/linux_tools.h"
#include "buildrun/work_buffer.h"
#include "document/file_names.h"
#include "document/text_store.h"
#include "document/status_message.h"
#include "platform/paths.h"

// ============================================================ What the rows look at

// Compares `count` bytes with letters of either case equal.
static bool SameIgnoringCase(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (tolower(static_cast<uint8_t>(a[i])) != tolower(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

// True when the document's text (lines without separators) starts with
// the 15 bytes of `marker`, compared exactly or without regard to case.
static bool TextStartsWith(const char* marker, bool anyCase) {
  constexpr int32_t MarkerBytes = 15;
  if (TextLength() < MarkerBytes) return false;
  const char* text = reinterpret_cast<const char*>(TextBytes());
  return anyCase ? SameIgnoringCase(text, marker, MarkerBytes) : memcmp(text, marker, MarkerBytes) == 0;
}

bool NoRunMarked() { return TextStartsWith("#if 0 //F5NORUN", false); }

static bool IsJavaFile() {
  size_t length = strlen(CurrentFileName);
  return length >= 5 && SameIgnoringCase(CurrentFileName + length - 5, ".JAVA", 5);
}
static bool IsOtherFile() { return !IsJavaFile(); }

// The part of `path` after its last folder separator, or nullptr.
static const char* LastSeparatorOrNull(const char* path) {
  size_t folder = FolderPartLength(path);
  return folder ? path + folder - 1 : nullptr;
}

// A tool that ended with an exit code other than 0 has failed, whatever it
// printed.
static bool ExitFailed(const ToolExit& exit) { return exit.Known && exit.Code != 0; }

// ============================================================ nmake and javac

constexpr int32_t CaptureBytes = 65536;  // each of the make tool's texts

static ToolArguments NmakeArguments(const char*) { return {"nmake", "-f", CurrentFileName, "/s", "/nologo"}; }

// The make tool's error text means failure when it filled its buffer or
// ends in the tool's "Stop." line.
static bool MakeFailed(const char* errors) {
  size_t length = strlen(errors);
  return length >= CaptureBytes - 1 || (length >= 9 && memcmp(errors + length - 9, "\r\nStop.\r\n", 9) == 0);
}

// nmake's standard output when it printed any, as cl writes; else its errors.
static Verdict JudgeNmake(const ToolRun& run) {
  bool failed = MakeFailed(run.Errors) || ExitFailed(run.Exit);
  if (run.Output[0]) return {run.Output, EditorMode::MakeOutput, failed};
  return {run.Errors, EditorMode::MakeErrors, failed};
}

// The file's name with ".exe" at its last '.'.
static std::string StartMadeProgram() {
  char program[FileNameBytes + 4];
  snprintf(program, sizeof program, "%s", CurrentFileName);
  char* dot = strrchr(program, '.');
  memcpy(dot ? dot : program, ".exe", 5);
  const char* arguments[] = {program, nullptr};
  SpawnProgram(program, arguments);
  return program;
}

// The tool by its full path, as the command line names it.
static ToolArguments JavacArguments(const char* tool) { return {tool, CurrentFileName}; }
static ToolArguments LinuxJavacArguments(const char*) { return {"javac", CurrentFileName}; }

// javac's errors; more than one line of them is a failure.
static Verdict JudgeJavac(const ToolRun& run) {
  bool lines = strpbrk(run.Errors, "\r\n") != nullptr;
  return {run.Errors, EditorMode::JavaOutput, lines || ExitFailed(run.Exit)};
}

// The class's folder and name: the file's full path cut at its last
// separator and its extension. False when the path cannot be made.
static bool ClassOfFile(char* path, size_t capacity, const char** className) {
  if (!PlatformFullPath(CurrentFileName, path, capacity)) return false;
  char* separator = const_cast<char*>(LastSeparatorOrNull(path));
  if (!separator) return false;
  char* dot = strrchr(separator, '.');
  if (dot) *dot = 0;
  *separator = 0;
  *className = separator + 1;
  return true;
}

// The compiled class with java.exe, or an applet with appletviewer.exe.
static std::string StartJavaProgram() {
  if (TextStartsWith("//<applet code=", true)) {
    const char* separator = LastSeparatorOrNull(CurrentFileName);
    const char* arguments[] = {"appletviewer.exe", separator ? separator + 1 : CurrentFileName, nullptr};
    SpawnProgram("appletviewer.exe", arguments);
    return "appletviewer.exe";
  }
  const char* className = nullptr;
  if (!ClassOfFile(WorkBuffer, WorkBufferBytes, &className)) return "";
  const char* arguments[] = {"java.exe", "-cp", WorkBuffer, className, nullptr};
  SpawnProgram("java.exe", arguments);
  return "java.exe";
}

// ============================================================ GNU make and the Linux javac

// Starts `arguments` in a terminal window, or says why it cannot be.
static std::string StartInTerminalOrSay(const char* const* arguments) {
  if (StartInTerminal(arguments)) return arguments[0];
  ShowStatusMessage("No terminal to run the program in: install xterm or set TERMINAL");
  return "";
}

static ToolArguments InlineMakeArguments(const char*) { return {"make", "-f", CurrentFileName}; }

// gcc's and make's messages are on standard error (standard output holds
// the commands make echoes), read as file:line:column; the exit code tells
// failure.
static Verdict JudgeGnuMake(const ToolRun& run) {
  char* shown = run.Errors[0] ? run.Errors : run.Output;
  Utf8ToCp437InPlace(shown);
  return {shown, EditorMode::MakeErrors, ExitFailed(run.Exit)};
}

// The program named after the file, in a terminal.
static std::string StartNamedProgram() {
  char program[FileNameBytes];
  if (!LinuxProgramName(CurrentFileName, program, sizeof program)) {
    ShowStatusMessage("Built; the file's name has no extension, so no program is named after it");
    return "";
  }
  const char* arguments[] = {program, nullptr};
  return StartInTerminalOrSay(arguments);
}

static Verdict JudgeLinuxJavac(const ToolRun& run) {
  Utf8ToCp437InPlace(run.Errors);
  return JudgeJavac(run);
}

// `java -cp FOLDER CLASS` in a terminal window.
static std::string StartLinuxJava() {
  char path[FileNameBytes];
  const char* className = nullptr;
  if (!ClassOfFile(path, sizeof path, &className)) return "";
  const char* arguments[] = {"java", "-cp", path[0] ? path : "/", className, nullptr};
  return StartInTerminalOrSay(arguments);
}

// ============================================================ The table

constexpr ToolFamily Windows = ToolFamily::Windows, Linux = ToolFamily::Linux;

// Platform, which files, tool, current folder first, rules panel, keeps
// standard output, honours F5NORUN, arguments, judge, start.
static const BuildRecipe Recipes[] = {
    {Windows, IsJavaFile, "javac.exe", true, &JavaPanel, false, false, JavacArguments, JudgeJavac, StartJavaProgram},
    {Windows, IsOtherFile, "nmake.exe", true, &MakefilePanel, true, true, NmakeArguments, JudgeNmake,
     StartMadeProgram},
    {Linux, IsJavaFile, "javac", false, &LinuxJavaPanel, false, false, LinuxJavacArguments, JudgeLinuxJavac,
     StartLinuxJava},
    {Linux, IsOtherFile, "make", false, &GnuMakefilePanel, true, true, InlineMakeArguments, JudgeGnuMake,
     StartNamedProgram},
};

const BuildRecipe& ChooseRecipe() {
  ToolFamily platform = PlatformToolFamily();
  for (const BuildRecipe& recipe : Recipes)
    if (recipe.Platform == platform && recipe.Applies()) return recipe;
  return Recipes[std::size(Recipes) - 1];  // every platform's last row takes every file
}
