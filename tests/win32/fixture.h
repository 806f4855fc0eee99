// Helpers for the Windows-layer tests: fresh folders and files named in
// UTF-16, so that the checks do not go through the code under test.
#pragma once

#include <windows.h>

#include <string>

// A fresh empty folder under the temporary folder whose name holds a space
// and `letters` (by default non-ASCII ones that no single code page has);
// ends with a backslash.
std::wstring FreshFolderW(const wchar_t* letters = L"t\u00e9st \u0416");
// UTF-16 <-> UTF-8 without the code under test.
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);
void WriteFileW(const std::wstring& path, const std::string& bytes);
// The file's bytes, or "<missing>" when it cannot be opened.
std::string ReadFileW(const std::wstring& path);
bool ExistsW(const std::wstring& path);
