// The parts of a path, for every layer: where its folder part ends and its
// file name begins.
#pragma once

#include <cstddef>

#include "platform/services.h"

// The bytes of `path` up to and including its last folder separator: its
// folder part (0 when it names no folder).
inline size_t FolderPartLength(const char* path) {
  size_t end = 0;
  for (size_t i = 0; path[i]; i++)
    if (IsFolderSeparator(path[i])) end = i + 1;
  return end;
}

// The file-name part of `path`: what follows its last folder separator
// (the whole path when it has none).
inline const char* NamePartOf(const char* path) { return path + FolderPartLength(path); }
inline char* NamePartOf(char* path) { return path + FolderPartLength(path); }
