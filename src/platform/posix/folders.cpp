// Paths, the current folder and the settings folder on POSIX.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix/posix.h"
#include "platform/services.h"

bool PlatformRemoveFile(const char* path) { return unlink(path) == 0; }

// The folder a ".." leaves: the last part of `folder` goes. When `folder`
// exists it is first resolved as the system does (a link to a folder has
// the link target's parent), so that the name still names the same file.
static void LeaveFolder(std::string* folder) {
  char resolved[PATH_MAX];
  if (realpath(folder->c_str(), resolved)) *folder = resolved;
  size_t slash = folder->rfind('/');
  folder->resize(slash == std::string::npos || slash == 0 ? 0 : slash);
}

// An absolute path without "." parts, ".." parts or doubled slashes.
static std::string Tidy(const std::string& path) {
  std::string tidy;
  size_t at = 0;
  while (at < path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      LeaveFolder(&tidy);
      continue;
    }
    tidy += '/';
    tidy += part;
  }
  if (tidy.empty()) return "/";
  // A name that ended in a separator names a folder: it keeps it.
  if (path.back() == '/') tidy += '/';
  return tidy;
}

bool PlatformFullPath(const char* path, char* out, size_t capacity) {
  std::string full;
  if (path[0] == '/') {
    full = path;
  } else {
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return false;
    full = folder;
    if (full.back() != '/') full += '/';
    full += path;
  }
  full = Tidy(full);
  if (full.size() + 1 > capacity) return false;
  memcpy(out, full.c_str(), full.size() + 1);
  return true;
}

bool PlatformCurrentFolder(char* out, size_t capacity) { return getcwd(out, capacity) != nullptr; }
bool PlatformSetCurrentFolder(const char* path) { return chdir(path) == 0; }

// The settings folder follows the Windows rule: the program folder's
// "portable/" when a folder of exactly that name is there, else
// $XDG_CONFIG_HOME/Yoz/ (when set), else $HOME/.config/Yoz/. The last folders
// are made when missing, as on Windows.
bool PosixSettingsFolder(const char* programFolder, char* out, size_t capacity) {
  std::string folder = std::string(programFolder) + "portable";
  struct stat info;
  if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    folder += '/';
  } else {
    const char* config = getenv("XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    if (config && config[0]) folder = config;
    else if (home && home[0]) folder = std::string(home) + "/.config";
    else return false;
    // An existing folder, or a failure, is ignored.
    mkdir(folder.c_str(), 0700);
    folder += "/Yoz/";
    mkdir(folder.c_str(), 0700);
  }
  if (folder.size() + 1 > capacity) return false;
  memcpy(out, folder.c_str(), folder.size() + 1);
  return true;
}
