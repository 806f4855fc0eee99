#include "buildrun/rule_panels.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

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

void ShowFixedPanel(const FixedPanel& panel, const char* note) {
  int32_t inner = 0;
  for (int32_t i = 0; i < panel.RowCount; ++i) inner = std::max(inner, static_cast<int32_t>(strlen(panel.Rows[i])));
  PanelComposer text(inner + 2);
  if (note) text.Note(note);
  text.Top();
  for (int32_t i = 0; i < panel.RowCount; ++i) {
    text.Row(std::string(" ") + panel.Rows[i]);
    if (i + 1 == panel.RuleAfter) text.Rule();
  }
  text.Bottom();
  ShowInfoPanel(text.Text());
}
