#include "buildrun/rule_panels.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "buildrun/linux_tools.h"
#include "screen/panel.h"
#include "screen/panel_composer.h"

constexpr const char* MakefileRows[] = {
    "Error with in-line makefile.", "To use this feature, format", "your program like this:",
    "#if 0 //C:\\>nmake -f a.c",    "a.exe: a.c; cl a.c /nologo",   "!if 0",
    "#endif",                       "",                             "#include <stdio.h>",
    "void main ()",                 "   { puts(\"hi\"); getch(); }", "",
    "#if 0",                        "!endif",                       "#endif",
};
constexpr const char* JavaRows[] = {
    "Error: JAVA SDK not in path. F5 compile logic is:",
    "if (current file extension is .java)",
    "{",
    "   >javac.exe THIS.java",
    "   if (THIS.java begins with \"//<applet code=\")",
    "        >appletviewer.exe THIS.java",
    "   else >java.exe -cp [THIS path] THIS",
    "} else nmake ...",
};
const FixedPanel MakefilePanel = {MakefileRows, static_cast<int32_t>(std::size(MakefileRows)), 3};
const FixedPanel JavaPanel = {JavaRows, static_cast<int32_t>(std::size(JavaRows)), 1};
const FixedPanel GnuMakefilePanel = {GnuMakefileRows, GnuMakefileRowCount, 3};
const FixedPanel LinuxJavaPanel = {LinuxJavaRows, LinuxJavaRowCount, 1};

// Puts `note` above the panel in lines of at most `width` cells, broken at
// spaces (a word longer than a line is cut).
static void WrappedNote(PanelComposer& text, std::string_view note, size_t width) {
  while (!note.empty()) {
    size_t end = note.size() <= width ? note.size() : note.rfind(' ', width);
    if (end == std::string_view::npos || end == 0) end = width;
    text.Note(note.substr(0, end));
    note.remove_prefix(end);
    while (!note.empty() && note.front() == ' ') note.remove_prefix(1);
  }
}

void ShowFixedPanel(const FixedPanel& panel, const char* note) {
  int32_t inner = 0;
  for (int32_t i = 0; i < panel.RowCount; ++i) inner = std::max(inner, static_cast<int32_t>(strlen(panel.Rows[i])));
  PanelComposer text(inner + 2);
  // The note's lines are as wide as the frame.
  if (note) WrappedNote(text, note, static_cast<size_t>(inner) + 4);
  text.Top();
  for (int32_t i = 0; i < panel.RowCount; ++i) {
    text.Row(std::string(" ") + panel.Rows[i]);
    if (i + 1 == panel.RuleAfter) text.Rule();
  }
  text.Bottom();
  ShowInfoPanel(text.Text());
}
