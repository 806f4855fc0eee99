// The rest of the system's services for the Linux program: the clock, the
// document block, the program's folder, the thread priority and programs
// started without waiting.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/front_end.h"
#include "platform/services.h"
#include "platform/posix/posix.h"
#include "platform/sdl/shell.h"

extern char** environ;

int64_t PlatformCounter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
int64_t PlatformCounterFrequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

// A process may lower its priority but not raise it again without a
// privilege, so the build's pause for a started program is left out: the
// program gets the processor from the scheduler anyway.
void PlatformLowerThreadPriority() {}
void PlatformRestoreThreadPriority() {}


void* PlatformReserveBlock(size_t blockBytes, size_t besideBytes) {
  if (besideBytes > SIZE_MAX - blockBytes) return nullptr;
  return PosixAllocateBlock(blockBytes + besideBytes, blockBytes);
}
// The mapping is committed page by page as it is touched, by reads too.
bool PlatformCommitBlock(void*, size_t) { return true; }
void PlatformFreeBlock(void* block) { PosixFreeBlock(block); }
void PlatformAdviseLargePages(void* start, size_t bytes) { PosixAdviseHugePages(start, bytes); }

bool PlatformProgramFolder(char* out, size_t capacity) {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = 0;
  char* slash = strrchr(path, '/');
  if (!slash) return false;
  size_t folder = static_cast<size_t>(slash - path) + 1;
  if (folder + 1 > capacity) return false;
  memcpy(out, path, folder);
  out[folder] = 0;
  return true;
}

bool PlatformSettingsFolder(char* out, size_t capacity) {
  char program[PATH_MAX];
  return PlatformProgramFolder(program, sizeof program) && PosixSettingsFolder(program, out, capacity);
}

ToolFamily PlatformToolFamily() { return ToolFamily::Linux; }
bool PlatformNewLinesCrLf() { return false; }
bool PlatformDefaultsToUtf8() { return true; }

// The program is started by a short-lived child of its own, so that it is
// nobody's child here: it needs no waiting for and leaves no zombie.
void SpawnProgram(const char* path, const char* const* arguments) {
  pid_t middle = fork();
  if (middle < 0) return;
  if (middle == 0) {
    setsid();
    pid_t program;
    char* const* argv = const_cast<char* const*>(arguments);
    int failed = strchr(path, '/') ? posix_spawn(&program, path, nullptr, nullptr, argv, environ)
                                   : posix_spawnp(&program, path, nullptr, nullptr, argv, environ);
    _exit(failed ? 1 : 0);
  }
  int status;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
}
