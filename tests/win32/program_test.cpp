// yoz.exe itself, started as a child process: the wide command line, the
// title, the settings file and the window placement.
#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "fixture.h"

namespace {

// A copy of yoz.exe in a fresh folder (whose name is not plain ASCII).
struct Program {
  std::wstring Folder, Exe;
  PROCESS_INFORMATION Process = {};
  HWND Window = nullptr;
};

std::wstring BuiltProgram() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"yoz.exe";
}

Program Install(bool portable) {
  Program p;
  p.Folder = FreshFolderW();
  p.Exe = p.Folder + L"yoz.exe";
  CopyFileW(BuiltProgram().c_str(), p.Exe.c_str(), FALSE);
  if (portable) CreateDirectoryW((p.Folder + L"portable").c_str(), nullptr);
  return p;
}

struct Search {
  DWORD ProcessId;
  HWND Found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  Search* search = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char className[16];
  if (owner == search->ProcessId && GetClassNameA(window, className, sizeof className) &&
      strcmp(className, "Yoz") == 0 && IsWindowVisible(window)) {
    search->Found = window;
    return FALSE;
  }
  return TRUE;
}

std::wstring TitleOf(HWND window) {
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  return title;
}

// Starts the program with `arguments` after its own quoted name, in its
// folder, and waits until its window shows `title`.
bool Start(Program& p, const std::wstring& arguments, const std::wstring& title) {
  std::wstring line = L"\"" + p.Exe + L"\" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessW(p.Exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, p.Folder.c_str(), &startup,
                      &p.Process))
    return false;
  for (int i = 0; i < 300; i++) {
    Search search = {p.Process.dwProcessId, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.Found && TitleOf(search.Found) == title) {
      p.Window = search.Found;
      return true;
    }
    Sleep(50);
  }
  TerminateProcess(p.Process.hProcess, 99);
  WaitForSingleObject(p.Process.hProcess, 5000);
  CloseHandle(p.Process.hProcess);
  CloseHandle(p.Process.hThread);
  p.Process = {};
  return false;
}

// Closes the window as the user would and returns the exit code.
DWORD Close(Program& p) {
  if (!p.Process.hProcess) return 12345;
  if (p.Window) PostMessageW(p.Window, WM_CLOSE, 0, 0);
  DWORD code = 12345;
  if (WaitForSingleObject(p.Process.hProcess, 15000) != WAIT_OBJECT_0) TerminateProcess(p.Process.hProcess, 99);
  GetExitCodeProcess(p.Process.hProcess, &code);
  CloseHandle(p.Process.hProcess);
  CloseHandle(p.Process.hThread);
  return code;
}

std::string Settings(const Program& p) { return ReadFileW(p.Folder + L"portable\\yoz.ini"); }

}  // namespace

TEST(Program, LoadsTheFileTheWideCommandLineNames) {
  Program p = Install(true);
  std::wstring name = L"my f\u00efle \u0416.txt";
  WriteFileW(p.Folder + name, "hello\r\n");
  ASSERT_TRUE(Start(p, L"\"" + p.Folder + name + L"\"", L"Yoz - " + name)) << TitleOf(p.Window);
  EXPECT_EQ(Close(p), 0u);
  // First run: the defaults, maximised.
  std::string ini = Settings(p);
  for (const char* line : {"wndx=20", "wndy=20", "wndw=800", "wndh=600", "maxi=1"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << " in " << ini;
}

TEST(Program, RelativeNameLoadsAndTwoNamesLoadNothing) {
  Program p = Install(true);
  WriteFileW(p.Folder + L"r\u00e9l.c", "x\r\n");
  ASSERT_TRUE(Start(p, L"r\u00e9l.c", L"Yoz - r\u00e9l.c"));
  EXPECT_EQ(Close(p), 0u);
  ASSERT_TRUE(Start(p, L"r\u00e9l.c other.c", L"Yoz"));
  EXPECT_EQ(Close(p), 0u);
}

TEST(Program, PlacementComesFromAndGoesToTheSettings) {
  Program p = Install(true);
  WriteFileW(p.Folder + L"portable\\yoz.ini", "[yoz]\r\nwndx=100\r\nwndy=50\r\nwndw=640\r\nwndh=480\r\nmaxi=0\r\n");
  ASSERT_TRUE(Start(p, L"", L"Yoz"));
  RECT r;
  GetWindowRect(p.Window, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 480);
  EXPECT_FALSE(IsZoomed(p.Window));
  // Closed while minimised: "maxi" 0 and the normal rectangle kept.
  ShowWindow(p.Window, SW_MINIMIZE);
  EXPECT_EQ(Close(p), 0u);
  std::string ini = Settings(p);
  for (const char* line : {"wndx=100", "wndy=50", "wndw=640", "wndh=480", "maxi=0"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << " in " << ini;

  // Closed while maximised: "maxi" 1, the normal rectangle kept.
  ASSERT_TRUE(Start(p, L"", L"Yoz"));
  ShowWindow(p.Window, SW_MAXIMIZE);
  EXPECT_EQ(Close(p), 0u);
  ini = Settings(p);
  for (const char* line : {"wndx=100", "wndw=640", "maxi=1"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << " in " << ini;
}

TEST(Program, AFileNamedPortableIsNoSettingsFolder) {
  Program p = Install(false);
  WriteFileW(p.Folder + L"portable", "a file");
  ASSERT_TRUE(Start(p, L"", L"Yoz"));
  EXPECT_EQ(Close(p), 0u);
  EXPECT_EQ(ReadFileW(p.Folder + L"portable"), "a file");
  EXPECT_FALSE(ExistsW(p.Folder + L"yoz.ini"));
  wchar_t roaming[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, roaming, CSIDL_APPDATA, FALSE));
  EXPECT_TRUE(ExistsW(std::wstring(roaming) + L"\\Yoz\\yoz.ini"));
}

TEST(Program, CarriesIconGroup102WithFive24BitImages) {
  HMODULE exe = LoadLibraryExW(BuiltProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(exe, nullptr);
  HRSRC group = FindResourceW(exe, MAKEINTRESOURCEW(102), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr);
  const uint8_t* data = static_cast<const uint8_t*>(LockResource(LoadResource(exe, group)));
  ASSERT_NE(data, nullptr);
  int count = data[4] | data[5] << 8;
  ASSERT_EQ(count, 5);
  const int sizes[] = {16, 32, 48, 64, 128};
  for (int i = 0; i < count; i++) {
    const uint8_t* entry = data + 6 + 14 * i;  // packed group entries
    EXPECT_EQ(entry[0], sizes[i]);
    EXPECT_EQ(entry[1], sizes[i]);
    EXPECT_EQ(entry[6] | entry[7] << 8, 24);
  }
  HRSRC manifest = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(manifest, nullptr);
  std::string text(static_cast<const char*>(LockResource(LoadResource(exe, manifest))),
                   SizeofResource(exe, manifest));
  EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(text.find("asInvoker"), std::string::npos);
  EXPECT_NE(text.find("name=\"Yoz.Editor\" version=\"" YOZ_VERSION ".0.0\""), std::string::npos);
  // Per-monitor DPI aware: the editor scales its own pixels, crisply.
  EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
  EXPECT_NE(text.find("true/pm"), std::string::npos);
  FreeLibrary(exe);
}
