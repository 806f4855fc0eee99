// The settings file yoz.ini of a POSIX front end (its path comes from the
// front end's settings folder), read and written as a profile file
// (section "yoz").
#pragma once

#include <string>
#include <vector>

// The text of `key` (trimmed); false when the file or the key is missing.
bool ReadSettingText(const std::string& path, const char* key, std::string* value);
// The integer of `key` as a profile file reads it, or `fallback`.
int ReadSettingNumber(const std::string& path, const char* key, int fallback);

struct SettingNumber {
  const char* Key;
  int Value;
};
// Sets the keys, keeping every other line of the file.
void WriteSettingNumbers(const std::string& path, const std::vector<SettingNumber>& values);
