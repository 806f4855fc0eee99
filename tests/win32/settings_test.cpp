// The settings folder and the settings file.
#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture.h"
#include "platform/win32/shell.h"

TEST(SettingsFolder, OnlyAFolderNamedExactlyPortableCounts) {
  struct Case {
    const wchar_t* Name;
    bool Folder;
    bool Portable;
  };
  const Case cases[] = {
      {L"portable", true, true},
      {L"portable", false, false},  // a file of that name
      {L"Portable", true, false},
      {L"PORTABLE", true, false},
      {L"portable2", true, false},
      {nullptr, false, false},
  };
  for (const Case& c : cases) {
    std::wstring folder = FreshFolderW();
    if (c.Name && c.Folder) CreateDirectoryW((folder + c.Name).c_str(), nullptr);
    if (c.Name && !c.Folder) WriteFileW(folder + c.Name, "not a folder");
    EXPECT_EQ(HasPortableFolder(Utf8(folder).c_str()), c.Portable) << (c.Name ? Utf8(c.Name) : "none");
  }
}

TEST(SettingsFolder, PortableBesideTheProgramElseRoaming) {
  std::wstring program = FreshFolderW();
  CreateDirectoryW((program + L"portable").c_str(), nullptr);
  char folder[SettingsPathBytes];
  ASSERT_TRUE(FindSettingsFolder(Utf8(program).c_str(), folder, sizeof folder));
  EXPECT_EQ(std::string(folder), Utf8(program) + "portable\\");

  std::wstring plain = FreshFolderW();
  WriteFileW(plain + L"portable", "");
  ASSERT_TRUE(FindSettingsFolder(Utf8(plain).c_str(), folder, sizeof folder));
  wchar_t roaming[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, roaming, CSIDL_APPDATA, FALSE));
  EXPECT_EQ(std::string(folder), Utf8(roaming) + "\\Yoz\\");
  DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(SettingsFile, MissingKeysTakeDefaultsAndWrittenKeysReadBack) {
  std::wstring folder = FreshFolderW();
  std::string path = Utf8(folder) + "yoz.ini";
  snprintf(SettingsPath, sizeof SettingsPath, "%s", path.c_str());
  EXPECT_EQ(ReadSetting("wndx", 20), 20);
  EXPECT_EQ(ReadSetting("maxi", 1), 1);
  WindowRect = {-7, 33, 1024, 700};
  WriteSettings(false);
  EXPECT_EQ(ReadSetting("wndx", 20), -7);
  EXPECT_EQ(ReadSetting("wndh", 600), 700);
  EXPECT_EQ(ReadSetting("maxi", 1), 0);
  // The file is where the UTF-8 path names it, as plain decimal text.
  std::string text = ReadFileW(folder + L"yoz.ini");
  EXPECT_NE(text.find("[yoz]"), std::string::npos);
  EXPECT_NE(text.find("wndx=-7"), std::string::npos);
  EXPECT_NE(text.find("wndw=1024"), std::string::npos);
  SettingsPath[0] = 0;
  EXPECT_EQ(ReadSetting("wndx", 20), 20);  // no path: defaults, nothing written
}
