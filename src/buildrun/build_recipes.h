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

// How a run is read: the text its panel shows, that panel's mode, whether
// the build failed, whether a success shows that text in the status line
// (the tool's notes), and the folders the tool said it worked in.
struct Verdict {
  char* Shown;
  EditorMode Mode;
  bool Failed;
  bool Notes = false;
  std::vector<std::string> Entered = {};
};

struct BuildRecipe {
  ToolFamily Platform;
  bool (*Applies)();        // whether this row builds the current file (a project row finds its project)
  const char* Tool;         // the program looked for; nullptr: nothing to build with
  bool CurrentFolderFirst;  // looked for in the current folder before the PATH
  const FixedPanel* Rules;  // shown when the tool is missing or cannot run
  bool KeepsOutput;         // the tool's standard output is kept (else drained and dropped)
  bool HonoursNoRun;        // "#if 0 //F5NORUN" at the top: nothing is started
  bool InProject;           // its messages name files from ProjectFolder()
  bool RunsInProject;       // it is run there (it cannot be told the folder)
  ToolArguments (*Arguments)(const char* tool);  // given the tool's full path
  Verdict (*Judge)(const ToolRun& run);
  // Starts what the build made; returns the program started (its path or
  // name), or "" when nothing was (the status line says why when the user
  // should know).
  std::string (*Start)();
};

// The first row of this platform that builds the current file. A row
// without a tool has nothing to build with: its rules panel shows, with
// NothingToBuildNote() above it.
const BuildRecipe& ChooseRecipe();
// The folder of the project that the row chosen last builds.
std::string ProjectFolder();
std::string NothingToBuildNote();

// "#if 0 //F5NORUN" at the top of the document: a recipe that honours it
// builds and starts nothing.
bool NoRunMarked();
