#include "buildrun/build_and_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "buildrun/build_recipes.h"
#include "buildrun/linux_tools.h"
#include "buildrun/output_panel.h"
#include "buildrun/tool_wait.h"
#include "buildrun/work_buffer.h"
#include "document/file_io.h"
#include "screen/refusal_boxes.h"
#include "document/file_names.h"
#include "document/status_message.h"
#include "platform/paths.h"

constexpr int32_t CaptureBytes = 65536;     // each of the texts when both are kept
constexpr int32_t ErrorsAt = CaptureBytes;  // where standard error lies then

struct BuildRunValues {
  bool PriorityLowered = false;
};
static BuildRunValues BuildRun;

void ResetBuildRun() {
  BuildRun = {};
  ResetOutputPanel();
}

void RestorePriorityAfterBuild() {
  if (!BuildRun.PriorityLowered) return;
  BuildRun.PriorityLowered = false;
  PlatformRestoreThreadPriority();
}

static void LowerPriorityForStart() {
  BuildRun.PriorityLowered = true;
  PlatformLowerThreadPriority();
}

// After a failed build: the output panel, or the fixed panel of the rules
// when the text has nothing to show (with the tool's exit code above it
// when that is what failed).
static void ShowBuildMessages(const CleanedText& cleaned, EditorMode mode, const BuildRecipe& recipe,
                              const ToolExit& exit, const std::vector<std::string>& folders) {
  if (cleaned.Longest > 0) return ShowNewOutput(cleaned, mode, folders);
  if (!exit.Known || exit.Code == 0) return ShowFixedPanel(*recipe.Rules);
  char note[80];
  snprintf(note, sizeof note, "%s ended with exit code %d and printed nothing.", recipe.Tool, exit.Code);
  ShowFixedPanel(*recipe.Rules, note);
}

// The panel of the rules for a tool that is nowhere to be found.
static void ShowToolMissing(const BuildRecipe& recipe) {
  char note[80];
  snprintf(note, sizeof note, "%s was not found %s.", recipe.Tool,
           recipe.CurrentFolderFirst ? "in the current folder or on the PATH" : "on the PATH");
  ShowFixedPanel(*recipe.Rules, note);
}

// The lines of `text` joined by spaces, without the spaces at its end.
static std::string JoinedLines(const char* text) {
  std::string joined = text;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  while (!joined.empty() && joined.back() == ' ') joined.pop_back();
  return joined;
}

// The status line after a good build: "Built NAME", ", started PROGRAM"
// when one was started, and the tool's notes when it printed any.
static void SayBuilt(const std::string& started, const std::string& notes) {
  std::string text = std::string("Built ") + NamePartOf(CurrentFileName);
  if (!started.empty()) text += std::string(", started ") + NamePartOf(started.c_str());
  if (!notes.empty()) text += ": " + notes;
  ShowStatusMessage(text);
}

// The folder the names in the tool's messages are read against: the
// project's, else the editor's current one, where the tool runs.
static std::string BuildFolder(const BuildRecipe& recipe) {
  if (recipe.InProject) return ProjectFolder().empty() ? "/" : ProjectFolder();
  char folder[FileNameBytes];
  return PlatformCurrentFolder(folder, sizeof folder) ? folder : "";
}

// Runs the tool in `folder` ("": the current one), which is current again
// afterwards.
static int RunToolIn(const std::string& folder, const char* tool, const char* const* arguments,
                     const ToolTexts& texts, ToolExit* exit, int32_t* typedAhead) {
  char current[FileNameBytes];
  bool moved = !folder.empty() && PlatformCurrentFolder(current, sizeof current) &&
               PlatformSetCurrentFolder(folder.c_str());
  int code = RunTool(tool, arguments, texts, exit, typedAhead);
  if (moved) PlatformSetCurrentFolder(current);
  return code;
}

// Every recipe's steps: find the tool, run it with the wait turns, judge
// its end, then show its messages or start what it made. *typedAhead: the
// keys typed while the tool ran.
static void Build(const BuildRecipe& recipe, int32_t* typedAhead) {
  if (!recipe.Tool) return ShowFixedPanel(*recipe.Rules, NothingToBuildNote().c_str());
  char tool[ToolPathBytes];
  FindOnPath(recipe.Tool, tool, recipe.CurrentFolderFirst);
  if (!tool[0]) return ShowToolMissing(recipe);
  ToolArguments arguments = recipe.Arguments(tool);
  std::vector<const char*> list;
  for (const std::string& argument : arguments) list.push_back(argument.c_str());
  list.push_back(nullptr);
  char dropped[2];
  ToolRun run = recipe.KeepsOutput ? ToolRun{WorkBuffer, WorkBuffer + ErrorsAt, {}} : ToolRun{dropped, WorkBuffer, {}};
  ToolTexts texts = recipe.KeepsOutput ? ToolTexts{WorkBuffer, CaptureBytes, WorkBuffer + ErrorsAt, CaptureBytes}
                                       : ToolTexts{dropped, sizeof dropped, WorkBuffer, WorkBufferBytes};
  std::vector<std::string> folders = {BuildFolder(recipe)};
  int code = RunToolIn(recipe.RunsInProject ? folders[0] : "", tool, list.data(), texts, &run.Exit, typedAhead);
  if (code < 0) return ShowFixedPanel(*recipe.Rules);
  if (run.Exit.Stopped) return;
  LowerPriorityForStart();
  Verdict verdict = recipe.Judge(run);
  folders.insert(folders.end(), verdict.Entered.begin(), verdict.Entered.end());
  CleanedText cleaned = CleanIntoWorkBuffer(verdict.Shown);
  if (verdict.Failed) return ShowBuildMessages(cleaned, verdict.Mode, recipe, run.Exit, folders);
  std::string notes = verdict.Notes ? JoinedLines(WorkBuffer) : "";
  if (recipe.HonoursNoRun && NoRunMarked()) return SayBuilt("", notes);
  ClosePanel();
  SayBuilt("", notes);  // a start that cannot be made says why instead
  std::string started = recipe.Start();
  if (!started.empty()) SayBuilt(started, notes);
}

void BuildAndRunKey(uint32_t) {
  // A new build replaces the messages that F7 and F8 go through.
  ForgetOutput();
  // A save that failed, or was refused because the document is not the whole
  // file, has told the user so; the build goes on with the file as it is on
  // disk. A document without a name has no file to build.
  bool saved = SaveCurrentFile();
  ShowRefusals();
  if (!saved && !CurrentFileName[0]) return;
  int32_t typedAhead = 0;
  Build(ChooseRecipe(), &typedAhead);
  // How the build ended stays until a key typed after it.
  KeepStatusMessageThroughKeys(typedAhead);
}
