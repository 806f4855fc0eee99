// The UTF-8 boundary: strict conversion, the long-path prefix, and files
// reached by UTF-8 paths (non-ASCII, long, and not valid UTF-8).
#include "platform/win32/boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <cstring>
#include <string>

#include "fixture.h"
#include "platform/front_end.h"
#include "platform/services.h"

TEST(Utf8ToWide, AcceptsValidAndRejectsEveryInvalidForm) {
  struct Case {
    const char* Text;
    bool Valid;
    const wchar_t* Expected;
  };
  const Case cases[] = {
      {"plain", true, L"plain"},
      {"\xC3\xA4", true, L"\u00e4"},
      {"\xE2\x82\xAC", true, L"\u20ac"},
      {"\xF0\x9D\x84\x9E", true, L"\U0001D11E"},
      {"\xE9t\xE9", false, nullptr},              // Latin-1 bytes
      {"\xC0\xAF", false, nullptr},               // overlong
      {"\xED\xA0\x80", false, nullptr},           // a surrogate
      {"ab\xE2\x82", false, nullptr},             // cut short
      {"\xF5\x80\x80\x80", false, nullptr},       // beyond U+10FFFF
      {"\x80", false, nullptr},                   // a lone continuation
  };
  for (const Case& c : cases) {
    wchar_t out[16];
    EXPECT_EQ(Utf8ToWide(c.Text, out, 16), c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_STREQ(out, c.Expected);
    }
  }
  wchar_t small[3];
  EXPECT_FALSE(Utf8ToWide("abcd", small, 3));
}

TEST(WideToUtf8, RejectsLoneSurrogatesAndTooSmallBuffers) {
  char out[16];
  EXPECT_TRUE(WideToUtf8(L"\u00e4\U0001D11E", out, sizeof out));
  EXPECT_STREQ(out, "\xC3\xA4\xF0\x9D\x84\x9E");
  const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  EXPECT_FALSE(WideToUtf8(lone, out, sizeof out));
  EXPECT_FALSE(WideToUtf8(L"\u00e4\u00e4", out, 4));  // 4 bytes + terminator
}

TEST(WideText, ChoosesTheCallForATextAndKeepsItsLimit) {
  EXPECT_FALSE(WideText("plain").Wide);
  EXPECT_EQ(WideText("plain").Chars, nullptr);
  EXPECT_FALSE(WideText("\xE9t\xE9").Wide);  // not UTF-8: the narrow call
  // Length alone does not make a text wide, nor is a long one prefixed.
  EXPECT_FALSE(WideText(std::string(300, 'a').c_str()).Wide);
  std::string longText = std::string(300, 'a') + "\xE2\x82\xAC";
  WideText wide(longText.c_str());
  ASSERT_TRUE(wide.Wide);
  EXPECT_EQ(std::wstring(wide.Chars), std::wstring(300, L'a') + L"\u20ac");
  // Asked for, a plain text is converted too.
  WideText wanted("plain", true);
  ASSERT_TRUE(wanted.Wide);
  EXPECT_STREQ(wanted.Chars, L"plain");
  EXPECT_FALSE(WideText("\xE9t\xE9", true).Wide);

  // Up to WidePathChars wide characters, the terminator included.
  std::string fits = "\xC3\xA4" + std::string(WidePathChars - 2, 'a');
  WideText largest(fits.c_str());
  ASSERT_TRUE(largest.Wide);
  EXPECT_EQ(wcslen(largest.Chars), WidePathChars - 1);
  EXPECT_FALSE(WideText((fits + "a").c_str()).Wide);
}

TEST(WidePath, ChoosesTheCallAndThePrefix) {
  EXPECT_FALSE(WidePath("C:\\plain\\name.txt").Wide);
  EXPECT_FALSE(WidePath("C:\\\xE9t\xE9.txt").Wide);  // not UTF-8: the narrow call
  // Two alive at once each keep their own text.
  WidePath first("C:\\f\xC3\xBCr\\name.txt"), second("C:\\plain\\name.txt", true);
  ASSERT_TRUE(first.Wide);
  ASSERT_TRUE(second.Wide);
  EXPECT_STREQ(first.Chars, L"C:\\f\u00fcr\\name.txt");
  EXPECT_STREQ(second.Chars, L"C:\\plain\\name.txt");

  std::string segment(60, 'd');
  std::string longLocal = "C:\\" + segment + "\\" + segment + "\\" + segment + "\\" + segment + "\\" + segment;
  ASSERT_GE(longLocal.size(), 256u);
  {
    WidePath wide(longLocal.c_str());
    ASSERT_TRUE(wide.Wide);
    EXPECT_EQ(std::wstring(wide.Chars), L"\\\\?\\" + Wide(longLocal));
  }
  EXPECT_FALSE(WidePath(longLocal.c_str(), false).Wide);

  // Forward slashes and dots are resolved before the prefix turns that off.
  {
    WidePath wide(("C:/" + segment + "/./" + segment + "/x/../" + segment + "/" + segment + "/" + segment).c_str());
    ASSERT_TRUE(wide.Wide);
    EXPECT_EQ(std::wstring(wide.Chars), L"\\\\?\\" + Wide(longLocal));
  }

  std::string longShare = "\\\\server\\share\\" + segment + "\\" + segment + "\\" + segment + "\\" + segment + "\\x";
  {
    WidePath wide(longShare.c_str());
    ASSERT_TRUE(wide.Wide);
    EXPECT_EQ(std::wstring(wide.Chars), L"\\\\?\\UNC\\" + Wide(longShare.substr(2)));
  }

  // 255 characters stay unprefixed even when the call is wide.
  std::string edge = "C:\\" + std::string(250, 'e') + "\xC3\xA4";
  {
    WidePath wide(edge.c_str());
    ASSERT_TRUE(wide.Wide);
    EXPECT_EQ(wcslen(wide.Chars), 254u);
    EXPECT_NE(wcsncmp(wide.Chars, L"\\\\?\\", 4), 0);
  }

  // A path that converts but is too long for the wide calls once made
  // absolute and prefixed takes the narrow call.
  std::string huge = "C:";
  while (huge.size() + 1 + segment.size() <= WidePathChars - 4) huge += "\\" + segment;
  huge.resize(WidePathChars - 2, 'd');  // with the prefix, over WidePathChars
  EXPECT_FALSE(WidePath(huge.c_str()).Wide);
}

// Saves `bytes` through the platform's save, as the editor does; `reason`:
// why it failed, as the platform says.
bool SaveBytes(const std::string& path, const std::string& bytes, std::string* reason = nullptr) {
  SaveSession save;
  bool saved = PlatformBeginSave(path.c_str(), static_cast<int64_t>(bytes.size()), &save);
  if (saved) {
    bool written = fwrite(bytes.data(), 1, bytes.size(), save.File) == bytes.size();
    saved = PlatformEndSave(&save, written);
  }
  if (reason) *reason = save.Reason;
  return saved;
}

// The identity of the file at `path`: its volume and index.
std::pair<DWORD, uint64_t> FileId(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  EXPECT_TRUE(GetFileInformationByHandle(handle, &info));
  CloseHandle(handle);
  return {info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::vector<std::wstring> FolderNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, NonAsciiNamesReachTheFileOfThatName) {
  std::wstring folder = FreshFolderW();
  std::string path = Utf8(folder) + "s\xC3\xBC\xC3\x9F \xE2\x82\xAC.txt";
  FILE* file = PlatformOpenFile(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fputs("text", file);
  EXPECT_EQ(fclose(file), 0);
  EXPECT_EQ(ReadFileW(folder + L"s\u00fc\u00df \u20ac.txt"), "text");
  file = PlatformOpenFile(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  fclose(file);
}

TEST(Files, InvalidUtf8TakesTheNarrowCall) {
  std::wstring folder = FreshFolderW(L"t\u00e9st");
  char narrowFolder[MAX_PATH];
  WideCharToMultiByte(CP_ACP, 0, folder.c_str(), -1, narrowFolder, MAX_PATH, nullptr, nullptr);
  std::string name = "\xE9t\xE9 \xA4.txt";  // code-page bytes, not UTF-8
  FILE* file = PlatformOpenFile((narrowFolder + name).c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fputs("x", file);
  fclose(file);
  wchar_t asCodePage[64];
  MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, asCodePage, 64);
  EXPECT_EQ(ReadFileW(folder + asCodePage), "x");
}

TEST(Files, ReadRetriesNarrowButWriteDoesNot) {
  std::wstring folder = FreshFolderW(L"ascii");
  // The UTF-8 bytes of U+00FC read in the code page: the name the narrow
  // call reaches for the UTF-8 name.
  wchar_t narrow[16];
  MultiByteToWideChar(CP_ACP, 0, "\xC3\xBC", -1, narrow, 16);
  WriteFileW(folder + narrow + L".txt", "old");

  // No file has the wide name: a read falls back to the narrow one.
  FILE* file = PlatformOpenFile((Utf8(folder) + "\xC3\xBC.txt").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(fread(buffer, 1, 7, file), 3u);
  fclose(file);
  EXPECT_STREQ(buffer, "old");

  // Writing, appending and updating never fall back: they fail rather than
  // reach the other file.
  CreateDirectoryW((folder + narrow).c_str(), nullptr);
  WriteFileW(folder + narrow + L"\\kept.txt", "kept");
  std::string inWideFolder = Utf8(folder) + "\xC3\xBC\\";
  EXPECT_EQ(PlatformOpenFile((inWideFolder + "x.txt").c_str(), "wb"), nullptr);
  EXPECT_EQ(PlatformOpenFile((inWideFolder + "x.txt").c_str(), "ab"), nullptr);
  EXPECT_EQ(PlatformOpenFile((inWideFolder + "kept.txt").c_str(), "r+b"), nullptr);
  EXPECT_FALSE(ExistsW(folder + narrow + L"\\x.txt"));
  EXPECT_EQ(ReadFileW(folder + narrow + L"\\kept.txt"), "kept");
  EXPECT_FALSE(CreateFolderUtf8((inWideFolder + "sub").c_str()));
}

TEST(Files, LongPathsWorkThroughEveryCall) {
  std::string base = Utf8(FreshFolderW());
  std::string path = base;
  for (int i = 0; i < 6; i++) {
    path += std::string(50, static_cast<char>('a' + i)) + "\xC3\xA4\\";
    ASSERT_TRUE(CreateFolderUtf8(path.c_str())) << path.size();
  }
  std::string target = path + "long name.txt";
  ASSERT_GE(target.size(), 300u);
  ASSERT_TRUE(SaveBytes(target, "old"));
  ASSERT_TRUE(SaveBytes(target, "new"));
  FILE* file = PlatformOpenFile(target.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char read[8] = {};
  EXPECT_EQ(fread(read, 1, 7, file), 3u);
  fclose(file);
  EXPECT_STREQ(read, "new");
  char full[1024];
  ASSERT_TRUE(PlatformFullPath(target.c_str(), full, sizeof full));
  EXPECT_STREQ(full, target.c_str());
  EXPECT_FALSE(PlatformFullPath(target.c_str(), full, 260));
  EXPECT_TRUE(PlatformRemoveFile(target.c_str()));
  EXPECT_EQ(PlatformOpenFile(target.c_str(), "rb"), nullptr);
}

TEST(Saving, ReplaceKeepsTheOldFilesAttributesAndTouchesNothingBeside) {
  std::wstring folder = FreshFolderW();
  std::wstring target = folder + L"t\u00e4rget.c";
  WriteFileW(target, "old");
  WriteFileW(target + L".yoz~", "someone's");
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  ASSERT_TRUE(SaveBytes(Utf8(target), "new"));
  EXPECT_EQ(ReadFileW(target), "new");
  EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(ReadFileW(target + L".yoz~"), "someone's");
  EXPECT_EQ(FolderNames(folder), (std::vector<std::wstring>{L"t\u00e4rget.c", L"t\u00e4rget.c.yoz~"}));

  // No old file: the new one simply takes the name.
  std::wstring fresh = folder + L"fresh.c";
  ASSERT_TRUE(SaveBytes(Utf8(fresh), "first"));
  EXPECT_EQ(ReadFileW(fresh), "first");
}

// Where ReplaceFile does not work the new text is copied over the old file,
// which stays the same file (its ACL and streams with it).
TEST(Saving, WithoutReplaceFileTheFileIsRewrittenInPlace) {
  std::wstring folder = FreshFolderW();
  std::wstring target = folder + L"kept.c";
  WriteFileW(target, "old text, the longer one");
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  auto before = FileId(target);
  SaveReplaceFails = true;
  bool saved = SaveBytes(Utf8(target), "new");
  SaveReplaceFails = false;
  ASSERT_TRUE(saved);
  EXPECT_EQ(ReadFileW(target), "new");
  EXPECT_EQ(FileId(target), before);
  EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::wstring>{L"kept.c"}));
}

// Every refused save leaves the old bytes and nothing beside them.
TEST(Saving, RefusedSavesLeaveTheOldFile) {
  std::wstring folder = FreshFolderW();
  std::wstring target = folder + L"locked.c";
  WriteFileW(target, "old bytes");
  // Each says why, in the system's words without the final full stop.
  auto expectReason = [](const std::string& reason, const char* what) {
    EXPECT_FALSE(reason.empty()) << what;
    EXPECT_TRUE(reason.empty() || (reason.back() != '.' && reason.back() != '\n')) << what << ": " << reason;
  };
  std::string reason;
  // Read-only.
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(SaveBytes(Utf8(target), "new", &reason));
  expectReason(reason, "read-only");
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  // Held open by another without sharing.
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(SaveBytes(Utf8(target), "new", &reason));
  expectReason(reason, "held open");
  CloseHandle(held);
  // A full disk, by a rename and in place (a second name).
  SaveReserveLimit = 4;
  EXPECT_FALSE(SaveBytes(Utf8(target), "new bytes, longer", &reason));
  expectReason(reason, "full disk");
  std::string full = reason;
  ASSERT_TRUE(CreateHardLinkW((folder + L"second.c").c_str(), target.c_str(), nullptr));
  EXPECT_FALSE(SaveBytes(Utf8(target), "new bytes, longer", &reason));
  EXPECT_EQ(reason, full);
  SaveReserveLimit = -1;
  EXPECT_EQ(ReadFileW(target), "old bytes");
  EXPECT_EQ(FolderNames(folder), (std::vector<std::wstring>{L"locked.c", L"second.c"}));
  // In place it keeps both names.
  ASSERT_TRUE(SaveBytes(Utf8(target), "new"));
  EXPECT_EQ(ReadFileW(folder + L"second.c"), "new");
  // Devices and names that are no disk files neither load nor save.
  EXPECT_EQ(PlatformOpenFile("NUL", "rb"), nullptr);
  EXPECT_FALSE(SaveBytes("NUL", "x"));
}

TEST(Folders, FullPathCurrentFolderAndProgramFolder) {
  std::wstring folder = FreshFolderW();
  char saved[1024];
  ASSERT_TRUE(PlatformCurrentFolder(saved, sizeof saved));
  ASSERT_TRUE(PlatformSetCurrentFolder(Utf8(folder).c_str()));
  char current[1024], full[1024];
  ASSERT_TRUE(PlatformCurrentFolder(current, sizeof current));
  EXPECT_EQ(std::string(current) + "\\", Utf8(folder));
  ASSERT_TRUE(PlatformFullPath("n\xC3\xA4me.txt", full, sizeof full));
  EXPECT_EQ(std::string(full), Utf8(folder) + "n\xC3\xA4me.txt");
  EXPECT_FALSE(PlatformFullPath("n\xC3\xA4me.txt", full, strlen(full)));  // no room for the terminator
  ASSERT_TRUE(PlatformSetCurrentFolder(saved));

  char program[1024];
  ASSERT_TRUE(PlatformProgramFolder(program, sizeof program));
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::string expected = Utf8(self);
  expected.resize(expected.find_last_of('\\') + 1);
  EXPECT_EQ(std::string(program), expected);
}

TEST(Library, LoadsBySystemPathAndRetriesNarrow) {
  char path[MAX_PATH + 16];
  UINT n = GetSystemDirectoryA(path, MAX_PATH);
  ASSERT_GT(n, 0u);
  strcat(path, "\\user32.dll");
  HMODULE module = LoadLibraryUtf8(path);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "GetRawInputData"), nullptr);
  FreeLibrary(module);
  EXPECT_EQ(LoadLibraryUtf8("C:\\n\xC3\xB6where\\none.dll"), nullptr);
}
