// F5's build recipes: one row per way of building a file, each with its
// platform, its tool, how the tool's arguments are made, how its end is
// judged and what is started after a success.
#pragma once

#include <string>
#include <vector>

#include "buildrun/rule_panels.h"
#include "platform/services.h"
#include "screen/panel.h"

using ToolArguments = std::vector<std::string>;

// What the tool left: its texts (in the WorkBuffer) and how it ended.
struct ToolRun {
  char* Output;
  char* Errors;
  ToolExit Exit;
};

// How a run is read: the text its panel shows, that panel's mode, and
// whether the build failed.
struct Verdict {
  char* Shown;
  EditorMode Mode;
  bool Failed;
};

struct BuildRecipe {
  ToolFamily Platform;
  bool (*Applies)();        // whether this row builds the current file
  const char* Tool;         // the program looked for
  bool CurrentFolderFirst;  // looked for in the current folder before the PATH
  const FixedPanel* Rules;  // shown when the tool is missing or cannot run
  bool KeepsOutput;         // the tool's standard output is kept (else drained and dropped)
  bool HonoursNoRun;        // "#if 0 //F5NORUN" at the top: nothing is started
  ToolArguments (*Arguments)(const char* tool);  // given the tool's full path
  Verdict (*Judge)(const ToolRun& run);
  // Starts what the build made; returns its name, or "" when nothing was
  // started (the function has said why when the user should know).
  std::string (*Start)();
};

// The first row of this platform that builds the current file.
const BuildRecipe& ChooseRecipe();

// "#if 0 //F5NORUN" at the top of the document: a recipe that honours it
// builds and starts nothing.
bool NoRunMarked();
