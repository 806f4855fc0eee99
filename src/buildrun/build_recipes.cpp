#include "buildrun/build_recipes.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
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

// The part of `path` after its last folder separator, or nullptr.
static const char* LastSeparatorOrNull(const char* path) {
  size_t folder = FolderPartLength(path);
  return folder ? path + folder - 1 : nullptr;
}

// True when the document's text (lines without separators) starts with
// `marker`, compared exactly or without regard to case.
static bool TextStartsWith(const char* marker, bool anyCase) {
  size_t bytes = strlen(marker);
  if (static_cast<size_t>(TextLength()) < bytes) return false;
  const char* text = reinterpret_cast<const char*>(TextBytes());
  return anyCase ? SameIgnoringCase(text, marker, bytes) : memcmp(text, marker, bytes) == 0;
}

bool NoRunMarked() { return TextStartsWith("#if 0 //F5NORUN", false); }

static bool IsJavaFile() {
  size_t length = strlen(CurrentFileName);
  return length >= 5 && SameIgnoringCase(CurrentFileName + length - 5, ".JAVA", 5);
}
static bool IsOtherFile() { return !IsJavaFile(); }
static bool AnyFile() { return true; }

// The in-line makefile is hidden from the compiler by "#if 0" at the top.
static bool HasInlineMakefile() { return !IsJavaFile() && TextStartsWith("#if 0", false); }

// A C or C++ source file, by its extension (GNU make's built-in rules).
static bool IsCSource() {
  const char* dot = strrchr(CurrentFileName, '.');
  if (!dot || LastSeparatorOrNull(dot)) return false;
  for (const char* extension : {".c", ".cc", ".cpp", ".cxx", ".c++", ".C"})
    if (strcmp(dot, extension) == 0) return true;
  return false;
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

// javac's exit code decides: what it printed on a success are notes
// (warnings, "unchecked" hints). Without a known exit code more than one
// line is a failure.
static Verdict JudgeJavac(const ToolRun& run) {
  bool failed = run.Exit.Known ? run.Exit.Code != 0 : strpbrk(run.Errors, "\r\n") != nullptr;
  return {run.Errors, EditorMode::JavaOutput, failed, true};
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

// `text` without the quote marks around it: ' or ` or, in UTF-8, the
// curly ones (by make's version and the locale).
static std::string Unquoted(std::string text) {
  for (const char* quote : {"\xE2\x80\x98", "\xE2\x80\x99", "'", "`"}) {
    size_t n = strlen(quote);
    if (text.compare(0, n, quote) == 0) text.erase(0, n);
    if (text.size() >= n && text.compare(text.size() - n, n, quote) == 0) text.resize(text.size() - n);
  }
  return text;
}

// The folders of make's "Entering directory 'FOLDER'" lines in `text`.
static std::vector<std::string> EnteredFolders(const char* text) {
  static constexpr char Entering[] = "Entering directory ";
  std::vector<std::string> folders;
  for (const char* at = strstr(text, Entering); at; at = strstr(at, Entering)) {
    at += sizeof Entering - 1;
    std::string folder = Unquoted(std::string(at, at + strcspn(at, "\r\n")));
    if (!folder.empty()) folders.push_back(folder);
  }
  return folders;
}

// gcc's and make's messages are on standard error (standard output holds
// the commands make echoes and the folders it enters), read as
// file:line:column; the exit code tells failure.
static Verdict JudgeGnuMake(const ToolRun& run) {
  std::vector<std::string> entered = EnteredFolders(run.Output);
  char* shown = run.Errors[0] ? run.Errors : run.Output;
  Utf8ToCp437InPlace(shown);
  return {shown, EditorMode::MakeErrors, ExitFailed(run.Exit), false, entered};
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

// ============================================================ Projects

// The project the current file is built with: the folder of its makefile
// (for make's built-in rule, the file's own folder) and that makefile.
struct ProjectValues {
  std::string Folder;    // full path without a separator at its end; "" is the root
  std::string Makefile;  // full path; "" for the built-in rule
};
static ProjectValues Project;

// The separator of the full path `path` names its folders with.
static char SeparatorOf(const char* path) {
  const char* last = LastSeparatorOrNull(path);
  return last ? *last : '/';
}

// The folder of the current file: its full path up to the last separator.
static std::string FileFolder() {
  char path[FileNameBytes];
  if (!PlatformFullPath(CurrentFileName, path, sizeof path)) return "";
  const char* separator = LastSeparatorOrNull(path);
  return separator ? std::string(static_cast<const char*>(path), separator) : "";
}

static std::string InFolder(const std::string& folder, const char* name) {
  return folder + SeparatorOf(CurrentFileName) + name;
}

static bool IsFile(const std::string& path) {
  return PlatformPathExists(path.c_str()) && !PlatformIsFolder(path.c_str());
}

// GNU make's default names, in the order it tries them; the levels above
// the file's folder looked in.
constexpr const char* GnuMakefileNames[] = {"GNUmakefile", "makefile", "Makefile"};
constexpr int32_t ProjectLevels = 8;

// A makefile in the file's folder or the nearest folder above it, up to the
// first that holds .git (a repository's top).
static bool FindGnuProject() {
  std::string folder = FileFolder();
  for (int32_t level = 0; level <= ProjectLevels; ++level) {
    for (const char* name : GnuMakefileNames) {
      if (!IsFile(InFolder(folder, name))) continue;
      Project = {folder, InFolder(folder, name)};
      return true;
    }
    const char* separator = LastSeparatorOrNull(folder.c_str());
    if (!separator || PlatformPathExists(InFolder(folder, ".git").c_str())) return false;
    folder.resize(static_cast<size_t>(separator - folder.c_str()));
  }
  return false;
}

static bool IsGnuProject() { return !HasInlineMakefile() && FindGnuProject(); }

// A C or C++ file without a makefile: make's built-in rule in its folder.
static bool IsLoneCSource() {
  if (!IsCSource()) return false;
  Project = {FileFolder(), ""};
  return true;
}

// nmake's own default name, in the file's folder.
static bool IsNmakeProject() {
  if (HasInlineMakefile()) return false;
  std::string makefile = InFolder(FileFolder(), "makefile");
  if (!IsFile(makefile)) return false;
  Project = {FileFolder(), makefile};
  return true;
}

std::string ProjectFolder() { return Project.Folder; }

static std::string ProjectFolderOrRoot() { return Project.Folder.empty() ? "/" : Project.Folder; }

static ToolArguments GnuProjectArguments(const char*) { return {"make", "-C", ProjectFolderOrRoot()}; }
static ToolArguments NmakeProjectArguments(const char*) { return {"nmake", "/s", "/nologo"}; }

// `make -C FOLDER NAME`, with the flags of a debug build unless the
// environment has its own.
static ToolArguments BuiltInRuleArguments(const char*) {
  const char* name = LastSeparatorOrNull(CurrentFileName);
  std::string target = name ? name + 1 : CurrentFileName;
  target.resize(target.rfind('.'));
  ToolArguments arguments = {"make", "-C", ProjectFolderOrRoot(), target};
  if (!getenv("CFLAGS")) arguments.push_back("CFLAGS=-g -Wall");
  if (!getenv("CXXFLAGS")) arguments.push_back("CXXFLAGS=-g -Wall");
  return arguments;
}

// A project's makefile says what it builds; nothing is started. The status
// line names the makefile from the file's folder ("../../Makefile").
static std::string StartNothing() {
  std::string folder = FileFolder(), makefile = Project.Makefile.substr(Project.Folder.size() + 1);
  for (size_t level = Project.Folder.size(); level < folder.size(); ++level)
    if (IsFolderSeparator(folder[level])) makefile = ".." + std::string(1, SeparatorOf(CurrentFileName)) + makefile;
  const char* name = LastSeparatorOrNull(CurrentFileName);
  ShowStatusMessage(std::string("Built ") + (name ? name + 1 : CurrentFileName) + " with " + makefile);
  return "";
}

std::string NothingToBuildNote() {
  return "Looked for: an in-line makefile, and GNUmakefile, makefile or Makefile in " +
         (FileFolder().empty() ? std::string("/") : FileFolder()) + " and the folders above it.";
}

// ============================================================ The table

constexpr ToolFamily Windows = ToolFamily::Windows, Linux = ToolFamily::Linux;

// Platform, which files, tool (nullptr: nothing to build with), current
// folder first, rules panel, keeps standard output, honours F5NORUN,
// project (messages read against its folder), runs in the project's
// folder, arguments, judge, start. The first row that applies is taken.
static const BuildRecipe Recipes[] = {
    {Windows, IsJavaFile, "javac.exe", true, &JavaPanel, false, false, false, false, JavacArguments, JudgeJavac,
     StartJavaProgram},
    {Windows, IsNmakeProject, "nmake.exe", true, &MakefilePanel, true, false, true, true, NmakeProjectArguments,
     JudgeNmake, StartNothing},
    {Windows, IsOtherFile, "nmake.exe", true, &MakefilePanel, true, true, false, false, NmakeArguments, JudgeNmake,
     StartMadeProgram},
    {Linux, IsJavaFile, "javac", false, &LinuxJavaPanel, false, false, false, false, LinuxJavacArguments,
     JudgeLinuxJavac, StartLinuxJava},
    {Linux, HasInlineMakefile, "make", false, &GnuMakefilePanel, true, true, false, false, InlineMakeArguments,
     JudgeGnuMake, StartNamedProgram},
    {Linux, IsGnuProject, "make", false, &GnuMakefilePanel, true, false, true, false, GnuProjectArguments,
     JudgeGnuMake, StartNothing},
    {Linux, IsLoneCSource, "make", false, &GnuMakefilePanel, true, false, true, false, BuiltInRuleArguments,
     JudgeGnuMake, StartNamedProgram},
    {Linux, AnyFile, nullptr, false, &GnuMakefilePanel, false, false, false, false, nullptr, nullptr, nullptr},
};

const BuildRecipe& ChooseRecipe() {
  ToolFamily platform = PlatformToolFamily();
  for (const BuildRecipe& recipe : Recipes)
    if (recipe.Platform == platform && recipe.Applies()) return recipe;
  return Recipes[std::size(Recipes) - 1];  // every platform's last row takes every file
}
