// F5's outside programs on POSIX: the PATH search, and the build tool run
// as a child process whose output is captured.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/services.h"

extern char** environ;

// True when `path` is a regular file that this process may execute.
static bool IsProgramFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Stores `candidate` in `out` when it names a program and fits.
static bool TakeIfProgram(const std::string& candidate, char* out) {
  if (candidate.size() >= static_cast<size_t>(ToolPathBytes) || !IsProgramFile(candidate)) return false;
  memcpy(out, candidate.c_str(), candidate.size() + 1);
  return true;
}

void FindOnPath(const char* name, char* out, bool currentFolderFirst) {
  out[0] = 0;
  char folder[PATH_MAX];
  if (currentFolderFirst && getcwd(folder, sizeof folder) && TakeIfProgram(std::string(folder) + "/" + name, out))
    return;
  const char* path = getenv("PATH");
  if (!path) return;
  for (const char* start = path;; ++start) {
    const char* end = strchr(start, ':');
    std::string directory = end ? std::string(start, end) : std::string(start);
    if (!directory.empty() && TakeIfProgram(directory + (directory.back() == '/' ? "" : "/") + name, out)) return;
    if (!end) return;
    start = end;
  }
}

// One captured stream: its pipe's read end and the buffer it fills.
struct Capture {
  int Pipe;
  char* Buffer;
  int32_t Capacity;
  int32_t Stored = 0;
};

// Reads what the pipe holds now into its buffer, zero bytes left out, at
// most capacity - 1 stored. Returns false once the pipe has ended.
static bool ReadSome(Capture& capture) {
  char block[65536];
  ssize_t count = read(capture.Pipe, block, sizeof block);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (count <= 0) return false;
  for (ssize_t i = 0; i < count; ++i)
    if (block[i] != 0 && capture.Stored < capture.Capacity - 1) capture.Buffer[capture.Stored++] = block[i];
  return true;
}

// ---- Waiting for a tool ---------------------------------------------------

using WaitClock = std::chrono::steady_clock;
// A tool that ends within the first wait is never seen waiting; after it,
// the wait turn comes every 50 ms.
constexpr auto FirstTurnAfter = std::chrono::milliseconds(1000);
constexpr auto TurnEvery = std::chrono::milliseconds(50);

// Calls the wait turn when it is due. False when it asks for a stop.
struct TurnTimer {
  ToolWaitTurn Turn;
  WaitClock::time_point Next = WaitClock::now() + FirstTurnAfter;
  // Milliseconds until the next turn is due (-1: no turns).
  int Timeout() const {
    if (!Turn) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Next - WaitClock::now()).count();
    return static_cast<int>(std::max<int64_t>(left, 0));
  }
  bool Go() {
    if (!Turn || WaitClock::now() < Next) return true;
    bool goOn = Turn();
    Next = WaitClock::now() + TurnEvery;
    return goOn;
  }
};

// Reads both pipes together until both have ended, so that a child that
// fills one pipe is never left waiting while the other is read. False when
// the wait turn asked for a stop first.
static bool DrainBoth(Capture& output, Capture& errors, TurnTimer& timer) {
  pollfd polls[2] = {{output.Pipe, POLLIN, 0}, {errors.Pipe, POLLIN, 0}};
  Capture* captures[2] = {&output, &errors};
  bool goOn = true;
  while (goOn && (polls[0].fd >= 0 || polls[1].fd >= 0)) {
    int ready = poll(polls, 2, timer.Timeout());
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; ready > 0 && i < 2; ++i) {
      if (polls[i].fd < 0 || polls[i].revents == 0) continue;
      if (!ReadSome(*captures[i])) polls[i].fd = -1;
    }
    goOn = timer.Go();
  }
  output.Buffer[output.Stored] = 0;
  errors.Buffer[errors.Stored] = 0;
  return goOn;
}

// The exit code of a child that has ended, as a shell would give it.
static int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// After the pipes have ended: waits for the child to end, however long it
// runs on (its exit code judges the build), with the wait turns going on.
// False when a turn asked for a stop.
static bool AwaitEnd(pid_t child, TurnTimer& timer, ToolExit& exit) {
  for (;;) {
    int status = 0;
    pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) {
      exit.Known = true;
      exit.Code = ExitCodeOf(status);
      return true;
    }
    if (ended < 0 && errno != EINTR) return true;  // not ours to wait for any more
    if (!timer.Go()) return false;
    usleep(2000);
  }
}

// Ends the child and everything it started (its process group).
static void StopChild(pid_t child) {
  kill(-child, SIGKILL);
  kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Starts the child in a process group of its own, with its standard output
// and error on the write ends and its standard input on the null device.
// Returns its id, or -1.
static pid_t StartChild(const std::string& application, const std::vector<std::string>& arguments, int outWrite,
                        int errWrite) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  if (argv.empty()) argv.push_back(const_cast<char*>(application.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outWrite, 1);
  posix_spawn_file_actions_adddup2(&actions, errWrite, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t child = -1;
  int failed = posix_spawn(&child, application.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : child;
}

int RunAndCapture(const char* application, const char* const* argumentList, char* output, int32_t outputCapacity,
                  char* errors, int32_t errorCapacity, ToolExit* exit, ToolWaitTurn turn) {
  // The arguments are copied before the buffers, which may hold them, are written.
  std::vector<std::string> arguments;
  for (const char* const* argument = argumentList; argument && *argument; ++argument) arguments.emplace_back(*argument);
  std::string program = application;
  ToolExit ignored;
  ToolExit& result = exit ? *exit : ignored;
  result = {};
  if (outputCapacity < 1 || errorCapacity < 1) return -1;
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) return -1;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return -2;
  }
  pid_t child = program.empty() ? -1 : StartChild(program, arguments, outPipe[1], errPipe[1]);
  int closedOut = close(outPipe[1]), closedErr = close(errPipe[1]);
  if (child < 0 || closedOut != 0 || closedErr != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    if (child > 0) StopChild(child);
    return child < 0 ? -7 : closedOut != 0 ? -8 : -9;
  }
  Capture out{outPipe[0], output, outputCapacity}, err{errPipe[0], errors, errorCapacity};
  TurnTimer timer{turn};
  bool goOn = DrainBoth(out, err, timer);
  close(outPipe[0]);
  close(errPipe[0]);
  if (goOn) goOn = AwaitEnd(child, timer, result);
  if (!goOn) {
    StopChild(child);
    result.Stopped = true;
  }
  return 0;
}
