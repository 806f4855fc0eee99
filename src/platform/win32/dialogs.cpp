// The system's Open and Save dialogs. The wide dialog is used whenever the
// texts convert, so that any chosen name comes back exactly as UTF-8; the
// narrow one when a text given to it is not valid UTF-8.
#include <windows.h>
// after windows.h
#include <commdlg.h>

#include <array>
#include <cstring>

#include "platform/front_end.h"
#include "platform/win32/boundary.h"
#include "platform/win32/shell.h"

constexpr size_t DialogFileBytes = 260;

// Label, pattern, ..., ended by an extra zero (the literal's own).
static constexpr char FilterList[] =
    "All supported files\0"
    "*.c;*.h;*.cpp;*.cc;*.txt;*.asm;*.s;*.S;*.m;*.mm;*.sql;*.cs;*.java;*.js;*.pl;*.php;*.mak;*.mk;*.sh;*.bat;*.cmd;"
    "*.nsi;*.tex;*.lua;*.eel;*.vu;*.html;*.css;*.xml\0"
    "C files (*.c;*.h)\0*.c;*.h\0"
    "C++ files (*.cpp;*.h;*.cc)\0*.cpp;*.h;*.cc\0"
    "Assembly files (*.asm;*.s;*.S)\0*.asm;*.s;*.S\0"
    "Text files (*.txt)\0*.txt\0"
    "C# files (*.cs)\0*.cs\0"
    "Java files (*.java)\0*.java\0"
    "JavaScript files (*.js)\0*.js\0"
    "Objective-C files (*.h;*.m;*.mm)\0*.h;*.m;*.mm\0"
    "SQL files (*.sql)\0*.sql\0"
    "Perl files (*.pl)\0*.pl\0"
    "PHP files (*.php)\0*.php\0"
    "Makefile files (*.mak;*.mk)\0*.mak;*.mk\0"
    "Shell files (*.sh)\0*.sh\0"
    "Batch files (*.bat;*.cmd)\0*.bat;*.cmd\0"
    "NSIS files (*.nsi)\0*.nsi\0"
    "TeX files (*.tex)\0*.tex\0"
    "Lua files (*.lua)\0*.lua\0"
    "EEL2 files (*.eel)\0*.eel\0"
    "Vu files (*.vu)\0*.vu\0"
    "HTML files (*.html)\0*.html\0"
    "CSS files (*.css)\0*.css\0"
    "XML files (*.xml)\0*.xml\0"
    "All files (*.*)\0*.*\0";

constexpr DWORD OpenFlags = OFN_HIDEREADONLY;
constexpr DWORD SaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
static_assert(OpenFlags == 0x4 && SaveFlags == 0x1806, "dialog flags");
static_assert(sizeof(OPENFILENAMEA) == 152 && sizeof(OPENFILENAMEW) == 152, "64-bit dialog structure");

const char* DialogFilterList(size_t* bytes) {
  *bytes = sizeof FilterList;
  return FilterList;
}

// The ASCII filter list widened, with its zeros.
static constexpr std::array<wchar_t, sizeof FilterList> WideFilterList = [] {
  std::array<wchar_t, sizeof FilterList> wide{};
  for (size_t i = 0; i < sizeof FilterList; i++) wide[i] = static_cast<unsigned char>(FilterList[i]);
  return wide;
}();

// `file` holds the name in `buffer` converted (DialogFileBytes); the name
// chosen comes back into `buffer` as UTF-8.
static bool RunWideDialog(bool save, char* buffer, wchar_t* file, const wchar_t* folder) {
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = MainWindow;
  dialog.lpstrFilter = WideFilterList.data();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = DialogFileBytes;
  dialog.lpstrInitialDir = folder;
  dialog.lpstrTitle = save ? L"Save file..." : L"Open file...";
  dialog.Flags = save ? SaveFlags : OpenFlags;
  dialog.lpstrDefExt = L"c";
  if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return false;
  // A name whose UTF-8 does not fit the buffer is not taken.
  char chosen[DialogFileBytes];
  if (!WideToUtf8(file, chosen, sizeof chosen)) return false;
  memcpy(buffer, chosen, strlen(chosen) + 1);
  return true;
}

static bool RunNarrowDialog(bool save, char* buffer, const char* folder) {
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = MainWindow;
  dialog.lpstrFilter = FilterList;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer;
  dialog.nMaxFile = DialogFileBytes;
  dialog.lpstrInitialDir = folder;
  dialog.lpstrTitle = save ? "Save file..." : "Open file...";
  dialog.Flags = save ? SaveFlags : OpenFlags;
  dialog.lpstrDefExt = "c";
  return save ? GetSaveFileNameA(&dialog) != 0 : GetOpenFileNameA(&dialog) != 0;
}

static bool RunDialog(bool save, char* buffer, const char* initialFolder) {
  WideText folder(initialFolder, true);
  wchar_t file[DialogFileBytes];
  if (folder.Wide && Utf8ToWide(buffer, file, DialogFileBytes)) return RunWideDialog(save, buffer, file, folder.Chars);
  return RunNarrowDialog(save, buffer, initialFolder);
}

bool PlatformOpenFileDialog(char* buffer, const char* initialFolder) { return RunDialog(false, buffer, initialFolder); }
bool PlatformSaveFileDialog(char* buffer, const char* initialFolder) { return RunDialog(true, buffer, initialFolder); }

// The system's own dialogs serve the Windows program: the editor's panels
// are not taken.
void PlatformSetOwnDialogs(const OwnDialogs*) {}
