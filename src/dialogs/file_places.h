// Where each file was left, and which files were loaded last: the places
// file in the settings folder keeps both across runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FilePlace {
  int32_t Line = 0, Column = 0;  // the Cursor
  int32_t ViewLine = 0;          // the view's top line
};

constexpr size_t MostPlaces = 500;
constexpr size_t RecentCount = 16;

// The place kept for the file at the full path `path`; false when none is.
bool FindPlace(const char* path, FilePlace* place);
// Keeps `place` for `path` and makes it the newest entry (a load).
void KeepPlace(const char* path, const FilePlace& place);
// Forgets `path` (a row removed from the recent files).
void ForgetPlace(const char* path);
// The newest files first, at most `count`.
std::vector<std::string> RecentFiles(size_t count = RecentCount);
// Writes the places file as a document is saved (the old file is never
// hurt); false when it could not be written. Unchanged places are not
// written again.
bool WritePlaces();

void ResetFilePlaces();
