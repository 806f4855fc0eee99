// The file menu's Recent files: a boxed list of the files loaded last,
// newest first. Delete removes the picked row; Enter chooses it, Esc
// closes. The file menu loads what was chosen.
#pragma once

#include <cstdint>
#include <string>

void OpenRecentFiles();

// What a key did in the list: nothing more to do, the list closed, or the
// list closed with `Chosen` (a full path) to load.
struct RecentKeyOutcome {
  bool Closed = false;
  std::string Chosen;
};
RecentKeyOutcome RecentFilesKey(uint32_t event);

void ResetRecentFiles();
