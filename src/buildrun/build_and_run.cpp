#include "buildrun/build_and_run.h"

#include <cstdio>

#include "buildrun/build_recipes.h"
#include "buildrun/linux_tools.h"
#include "buildrun/output_panel.h"
#include "buildrun/tool_wait.h"
#include "buildrun/work_buffer.h"
#include "document/file_io.h"
#include "screen/refusal_boxes.h"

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
                              const ToolExit& exit) {
  if (cleaned.Longest > 0) return ShowNewOutput(cleaned, mode);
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

// Every recipe's steps: find the tool, run it with the wait turns, judge
// its end, then show its messages or start what it made.
static void Build(const BuildRecipe& recipe) {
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
  if (RunTool(tool, list.data(), texts, &run.Exit) < 0) return ShowFixedPanel(*recipe.Rules);
  if (run.Exit.Stopped) return;
  LowerPriorityForStart();
  Verdict verdict = recipe.Judge(run);
  CleanedText cleaned = CleanIntoWorkBuffer(verdict.Shown);
  if (verdict.Failed) return ShowBuildMessages(cleaned, verdict.Mode, recipe, run.Exit);
  if (recipe.HonoursNoRun && NoRunMarked()) return;
  ClosePanel();
  recipe.Start();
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
  Build(ChooseRecipe());
}
