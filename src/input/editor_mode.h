// EditorMode: which KeyHandler takes the keys. The frame loop dispatches on
// it (app/modes.cpp, which also names each mode); every mode but normal
// editing belongs to a shown panel. The numbers are those the state dump
// shows.
#pragma once

#include <cstdint>

enum class EditorMode : int32_t {
  LineDrawPicker = 0,
  SearchMenu = 1,
  FileMenu = 2,
  ChangeQuestion = 3,
  GotoField = 4,
  FindField = 5,
  ChangeFindField = 6,
  ChangeToField = 7,
  FilePanel = 8,     // the editor's own Open and Save dialog
  MessagePanel = 9,  // the editor's own message box or question
  InfoPanel = 11,
  MakeOutput = 12,   // the make tool's standard output
  MakeErrors = 13,   // the make tool's standard error
  JavaOutput = 14,
  Normal = 15,
  RecentFiles = 16,  // the file menu's list of the files loaded last
};
