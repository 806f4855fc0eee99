#include "dialogs/file_places.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/front_end.h"
#include "platform/services.h"

struct PlaceEntry {
  std::string Path;
  FilePlace Place;
};

struct FilePlacesValues {
  bool Read = false;     // the places file was looked for
  bool Changed = false;  // Entries differ from the file
  std::vector<PlaceEntry> Entries;  // newest first
};
static FilePlacesValues Places;

static constexpr char PlacesName[] = "positions.txt";

static bool PlacesPath(std::string* path) {
  char folder[4096];
  if (!PlatformSettingsFolder(folder, sizeof folder) || !folder[0]) return false;
  *path = std::string(folder) + PlacesName;
  return true;
}

// A line is "LINE COLUMN VIEWLINE PATH": three numbers from 0 and a full
// path. Anything else is skipped.
static bool ParseNumber(const char*& text, int32_t* out) {
  char* end = nullptr;
  long value = strtol(text, &end, 10);
  if (end == text || *end != ' ' || value < 0 || value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  text = end + 1;
  return true;
}

static bool ParseLine(const std::string& line, PlaceEntry* entry) {
  const char* text = line.c_str();
  if (*text < '0' || *text > '9') return false;
  FilePlace& p = entry->Place;
  if (!ParseNumber(text, &p.Line) || !ParseNumber(text, &p.Column) || !ParseNumber(text, &p.ViewLine)) return false;
  if (!*text) return false;
  entry->Path = text;
  return true;
}

// Reads the places file once, at the first need; a file that is missing,
// unreadable or a folder leaves the list empty.
static void ReadPlaces() {
  if (Places.Read) return;
  Places.Read = true;
  std::string path;
  if (!PlacesPath(&path) || PlatformIsFolder(path.c_str())) return;
  FILE* file = PlatformOpenFile(path.c_str(), "rb");
  if (!file) return;
  std::string line;
  for (int c; (c = fgetc(file)) != EOF;) {
    if (c != '\n') {
      if (line.size() < 8192) line += static_cast<char>(c);
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    PlaceEntry entry;
    if (Places.Entries.size() < MostPlaces && ParseLine(line, &entry)) Places.Entries.push_back(entry);
    line.clear();
  }
  fclose(file);
}

static std::vector<PlaceEntry>::iterator Find(const char* path) {
  auto& entries = Places.Entries;
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (it->Path == path) return it;
  return entries.end();
}

bool FindPlace(const char* path, FilePlace* place) {
  ReadPlaces();
  auto it = Find(path);
  if (it == Places.Entries.end()) return false;
  *place = it->Place;
  return true;
}

// A name with a line end in it could not be read back as one line.
static bool Keepable(const char* path) { return path[0] && !strpbrk(path, "\r\n"); }

void KeepPlace(const char* path, const FilePlace& place) {
  if (!Keepable(path)) return;
  ReadPlaces();
  auto& entries = Places.Entries;
  auto it = Find(path);
  if (it != entries.end() && it == entries.begin() && it->Place.Line == place.Line && it->Place.Column == place.Column &&
      it->Place.ViewLine == place.ViewLine)
    return;
  if (it != entries.end()) entries.erase(it);
  entries.insert(entries.begin(), {path, place});
  if (entries.size() > MostPlaces) entries.resize(MostPlaces);
  Places.Changed = true;
}

void ForgetPlace(const char* path) {
  ReadPlaces();
  auto it = Find(path);
  if (it == Places.Entries.end()) return;
  Places.Entries.erase(it);
  Places.Changed = true;
}

std::vector<std::string> RecentFiles(size_t count) {
  ReadPlaces();
  std::vector<std::string> names;
  for (const PlaceEntry& entry : Places.Entries) {
    if (names.size() == count) break;
    names.push_back(entry.Path);
  }
  return names;
}

static std::string PlacesText() {
  std::string text;
  char numbers[48];
  for (const PlaceEntry& e : Places.Entries) {
    snprintf(numbers, sizeof numbers, "%d %d %d ", e.Place.Line, e.Place.Column, e.Place.ViewLine);
    text.append(numbers).append(e.Path).append(1, '\n');
  }
  return text;
}

bool WritePlaces() {
  if (!Places.Changed) return true;
  std::string path;
  if (!PlacesPath(&path)) return false;
  std::string text = PlacesText();
  SaveSession save;
  if (!PlatformBeginSave(path.c_str(), static_cast<int64_t>(text.size()), &save)) return false;
  bool written = fwrite(text.data(), 1, text.size(), save.File) == text.size() && fflush(save.File) == 0;
  if (!PlatformEndSave(&save, written)) return false;
  Places.Changed = false;
  return true;
}

void ResetFilePlaces() { Places = {}; }
