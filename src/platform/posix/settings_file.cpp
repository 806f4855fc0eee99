// The settings file as a profile file: section "yoz", one key=value a line,
// names matched without regard to case. Read whole for each question and
// rewritten whole through the safe save, keeping the lines it does not set.
#include "platform/posix/settings_file.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/services.h"

// The file's lines, without their line ends; none when it cannot be read.
static std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  FILE* file = path.empty() ? nullptr : PlatformOpenFile(path.c_str(), "rb");
  if (!file) return lines;
  std::string line;
  for (int c; (c = fgetc(file)) != EOF;) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  fclose(file);
  return lines;
}

static std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t"), end = text.find_last_not_of(" \t");
  return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

static bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Where `key` is in section "yoz" of `lines`: its line, or -1. *sectionEnd
// is the line after the section's last (-1 when there is no section).
static int FindKey(const std::vector<std::string>& lines, const char* key, int* sectionEnd) {
  bool inside = false;
  *sectionEnd = -1;
  for (size_t i = 0; i < lines.size(); i++) {
    std::string line = Trimmed(lines[i]);
    if (!line.empty() && line[0] == '[') {
      size_t close = line.find(']');
      inside = close != std::string::npos && SameName(Trimmed(line.substr(1, close - 1)), "yoz");
      if (inside) *sectionEnd = static_cast<int>(i) + 1;
      continue;
    }
    if (!inside) continue;
    *sectionEnd = static_cast<int>(i) + 1;
    size_t equals = line.find('=');
    if (equals != std::string::npos && SameName(Trimmed(line.substr(0, equals)), key)) return static_cast<int>(i);
  }
  return -1;
}

bool ReadSettingText(const std::string& path, const char* key, std::string* value) {
  std::vector<std::string> lines = ReadLines(path);
  int sectionEnd;
  int at = FindKey(lines, key, &sectionEnd);
  if (at < 0) return false;
  *value = Trimmed(lines[at].substr(lines[at].find('=') + 1));
  return true;
}

int ReadSettingNumber(const std::string& path, const char* key, int fallback) {
  std::string value;
  if (!ReadSettingText(path, key, &value)) return fallback;
  char* end = nullptr;
  long number = strtol(value.c_str(), &end, 10);
  // Like a profile file's integer: the leading digits count, none is 0.
  return end == value.c_str() ? 0 : static_cast<int>(number);
}

// Sets `key` to `value` in `lines`, adding the key (and the section) when
// missing.
static void SetKey(std::vector<std::string>& lines, const char* key, int value) {
  std::string line = std::string(key) + "=" + std::to_string(value);
  int sectionEnd;
  int at = FindKey(lines, key, &sectionEnd);
  if (at >= 0) {
    lines[at] = line;
  } else if (sectionEnd >= 0) {
    lines.insert(lines.begin() + sectionEnd, line);
  } else {
    lines.push_back("[yoz]");
    lines.push_back(line);
  }
}

void WriteSettingNumbers(const std::string& path, const std::vector<SettingNumber>& values) {
  if (path.empty()) return;
  std::vector<std::string> lines = ReadLines(path);
  for (const SettingNumber& v : values) SetKey(lines, v.Key, v.Value);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // Through the safe save: a failed write leaves the old file whole.
  SaveSession save;
  if (!PlatformBeginSave(path.c_str(), static_cast<int64_t>(text.size()), &save)) return;
  bool written = fwrite(text.data(), 1, text.size(), save.File) == text.size();
  PlatformEndSave(&save, written);
}
