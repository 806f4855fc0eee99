#include "app/editor_settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "document/status_message.h"
#include "document/text_format.h"
#include "platform/front_end.h"
#include "platform/services.h"

static std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r"), end = text.find_last_not_of(" \t\r");
  return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// Names match without regard to case, as in a profile file.
static bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; i++)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// Reads one line (without its LF) from `file`; false at the end.
static bool ReadLine(FILE* file, std::string* line) {
  line->clear();
  int c;
  while ((c = fgetc(file)) != EOF && c != '\n') *line += static_cast<char>(c);
  return c != EOF || !line->empty();
}

std::optional<std::string> ReadEditorSetting(const char* key) {
  char folder[4096];
  if (!PlatformSettingsFolder(folder, sizeof folder) || !folder[0]) return std::nullopt;
  FILE* file = PlatformOpenFile((std::string(folder) + "yoz.ini").c_str(), "rb");
  if (!file) return std::nullopt;
  std::optional<std::string> value;
  bool inside = false;
  // The first match counts.
  for (std::string line; !value && ReadLine(file, &line);) {
    line = Trimmed(line);
    if (!line.empty() && line[0] == '[') {
      size_t close = line.find(']');
      inside = close != std::string::npos && SameName(Trimmed(line.substr(1, close - 1)), "yoz");
      continue;
    }
    size_t equals = line.find('=');
    if (inside && equals != std::string::npos && SameName(Trimmed(line.substr(0, equals)), key))
      value = Trimmed(line.substr(equals + 1));
  }
  fclose(file);
  return value;
}

// A whole number of at most a few digits, or nothing.
static std::optional<long> WholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  char* end = nullptr;
  long number = strtol(text.c_str(), &end, 10);
  if (*end) return std::nullopt;
  return number;
}

void ApplyEditorSettings() {
  std::optional<std::string> tabs = ReadEditorSetting("tabwidth");
  if (!tabs) return;
  std::optional<long> width = WholeNumber(*tabs);
  if (width && *width >= MinTabWidth && *width <= MaxTabWidth) {
    SetTabWidth(*width);
    return;
  }
  SetTabWidth(DefaultTabWidth);
  ShowStatusMessage("yoz.ini: tabwidth=" + tabs->substr(0, 20) + " is not a width from 1 to 16: tabs are " +
                    std::to_string(DefaultTabWidth) + " wide");
}
