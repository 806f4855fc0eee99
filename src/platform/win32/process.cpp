// F5's outside programs: the PATH search, the build tool run with its
// output captured through a borrowed console, and programs started without
// waiting.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/win32/boundary.h"
#include "platform/win32/command_line_quoting.h"

static_assert(sizeof(SECURITY_ATTRIBUTES) == 24 && sizeof(STARTUPINFOA) == 104, "the runner's system structures");

// ============================================================ Finding programs

// True when `path` names a file (not a folder).
static bool IsFile(const std::string& path) {
  WidePath wide(path.c_str());
  DWORD attributes = wide.Wide ? GetFileAttributesW(wide.Chars) : GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// `folder` and `name` with one backslash between them.
static std::string InFolder(const std::string& folder, const char* name) {
  bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
  return folder + (separated ? "" : "\\") + name;
}

// The folders of the PATH environment variable, UTF-8, in order.
static std::vector<std::string> PathFolders() {
  std::vector<std::string> folders;
  DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return folders;
  std::vector<wchar_t> wide(size);
  if (GetEnvironmentVariableW(L"PATH", wide.data(), size) >= size) return folders;
  std::vector<char> text(size * 3 + 1);
  if (!WideToUtf8(wide.data(), text.data(), text.size())) return folders;
  for (const char* start = text.data();;) {
    const char* end = strchr(start, ';');
    std::string folder = end ? std::string(start, end) : std::string(start);
    if (!folder.empty()) folders.push_back(folder);
    if (!end) return folders;
    start = end + 1;
  }
}

void FindOnPath(const char* name, char* out, bool currentFolderFirst) {
  out[0] = 0;
  std::vector<std::string> candidates;
  std::vector<char> current(WidePathChars);
  if (currentFolderFirst && CurrentFolderUtf8(current.data(), current.size()))
    candidates.push_back(InFolder(current.data(), name));
  for (const std::string& folder : PathFolders()) candidates.push_back(InFolder(folder, name));
  for (const std::string& candidate : candidates) {
    if (candidate.size() < static_cast<size_t>(ToolPathBytes) && IsFile(candidate)) {
      memcpy(out, candidate.c_str(), candidate.size() + 1);
      return;
    }
  }
}

ToolFamily PlatformToolFamily() { return ToolFamily::Windows; }
bool PlatformNewLinesCrLf() { return true; }
bool PlatformDefaultsToUtf8() { return false; }

// ============================================================ Starting a process

// The standard input, output and error a child is given.
struct StandardHandles {
  HANDLE In, Out, Err;
};

// Fills the startup fields of `startup` (either character width).
template <typename Startup>
static void SetStartup(Startup& startup, const StandardHandles* standard) {
  startup.cb = sizeof startup;
  if (!standard) return;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = standard->In;
  startup.hStdOutput = standard->Out;
  startup.hStdError = standard->Err;
}

// CreateProcess by the UTF-8 convention: wide when either text needs it.
// `inherit`: the child inherits the inheritable handles; `standard`, when
// given, are its standard handles.
static bool StartProcess(const char* application, const std::string& commandLine, bool inherit,
                         PROCESS_INFORMATION* process, DWORD flags = 0, const StandardHandles* standard = nullptr) {
  if (!*application) return false;
  bool wanted = NeedsWidePath(application) || HasHighBytes(commandLine.c_str());
  WidePath wideApplication(application, wanted);
  WideText wideLine(commandLine.c_str(), wanted);
  if (wideApplication.Wide && wideLine.Wide) {
    std::vector<wchar_t> line(wideLine.Chars, wideLine.Chars + wcslen(wideLine.Chars) + 1);
    STARTUPINFOW startup = {};
    SetStartup(startup, standard);
    return CreateProcessW(wideApplication.Chars, line.data(), nullptr, nullptr, inherit, flags, nullptr, nullptr,
                          &startup, process);
  }
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  STARTUPINFOA startup = {};
  SetStartup(startup, standard);
  return CreateProcessA(application, line.data(), nullptr, nullptr, inherit, flags, nullptr, nullptr, &startup,
                        process);
}

void SpawnProgram(const char* path, const char* const* arguments) {
  std::string line = QuotedCommandLine(arguments);
  std::vector<std::string> candidates = {path};
  if (!strpbrk(path, "\\/:"))
    for (const std::string& folder : PathFolders()) candidates.push_back(InFolder(folder, path));
  for (const std::string& candidate : candidates) {
    PROCESS_INFORMATION process;
    if (!IsFile(candidate) || !StartProcess(candidate.c_str(), line, false, &process)) continue;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return;
  }
}

// ============================================================ Capturing a tool's output

// One captured stream: its pipe's read end and the buffer it fills.
struct PipeReader {
  HANDLE Pipe;
  char* Buffer;
  int32_t Capacity;
  int32_t Stored = 0;
  HANDLE Thread = nullptr;
};

// Reads the pipe in blocks until every writer has gone, keeping the
// non-zero bytes that fit (capacity - 1) and dropping the rest.
static DWORD WINAPI ReadPipe(void* parameter) {
  PipeReader& reader = *static_cast<PipeReader*>(parameter);
  char block[65536];
  DWORD count;
  while (ReadFile(reader.Pipe, block, sizeof block, &count, nullptr) && count > 0) {
    for (DWORD i = 0; i < count; ++i)
      if (block[i] != 0 && reader.Stored < reader.Capacity - 1) reader.Buffer[reader.Stored++] = block[i];
  }
  reader.Buffer[reader.Stored] = 0;
  return 0;
}

// Each pipe gets a thread of its own, so that a child that fills one pipe
// while the other is read is never held up; without a thread, in line.
static void StartReading(PipeReader& reader) {
  reader.Thread = CreateThread(nullptr, 0, ReadPipe, &reader, 0, nullptr);
}

static void FinishReading(PipeReader& reader) {
  if (!reader.Thread) {
    ReadPipe(&reader);
    return;
  }
  WaitForSingleObject(reader.Thread, INFINITE);
  CloseHandle(reader.Thread);
}

static void CloseIfOpen(HANDLE& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

// What a run holds; everything still held is given back by EndRun.
struct RunState {
  HANDLE OutRead = nullptr, OutWrite = nullptr, ErrRead = nullptr, ErrWrite = nullptr;
  HANDLE NullInput = nullptr;  // the tool's standard input: the null device
  HANDLE Job = nullptr;        // the tool and everything it starts
};

static int EndRun(RunState& run, int code) {
  CloseIfOpen(run.OutRead);
  CloseIfOpen(run.OutWrite);
  CloseIfOpen(run.ErrRead);
  CloseIfOpen(run.ErrWrite);
  CloseIfOpen(run.NullInput);
  // Closing the job ends nothing: a tool that runs on keeps running.
  CloseIfOpen(run.Job);
  return code;
}

// Replaces `handle` by a copy that children do not inherit.
static bool KeepFromChildren(HANDLE& handle) {
  HANDLE own;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return false;
  CloseHandle(handle);
  handle = own;
  return true;
}

// Waits up to 512 ms for the child to end, so that a quick tool is never
// seen waiting; a child that runs longer goes on on its own.
static void WaitForStart(HANDLE process) {
  constexpr ULONGLONG StartWait = 512;
  ULONGLONG start = GetTickCount64();
  DWORD code;
  while (GetTickCount64() - start < StartWait) {
    if (GetExitCodeProcess(process, &code) && code != STILL_ACTIVE) return;
    Sleep(1);
  }
}

// Starts the tool suspended, puts it into the run's job so that a stop
// reaches everything it starts, and lets it go. Without a job (the system
// refused one) a stop reaches the tool alone. A console tool gets a console
// of its own without a window (none covers the editor while it builds), and
// the null device and the pipes' write ends as its standard handles.
static bool StartInJob(const char* application, const std::string& line, RunState& run,
                       PROCESS_INFORMATION* process) {
  StandardHandles standard = {run.NullInput, run.OutWrite, run.ErrWrite};
  if (!StartProcess(application, line, true, process, CREATE_SUSPENDED | CREATE_NO_WINDOW, &standard)) return false;
  run.Job = CreateJobObjectA(nullptr, nullptr);
  if (run.Job && !AssignProcessToJobObject(run.Job, process->hProcess)) CloseIfOpen(run.Job);
  ResumeThread(process->hThread);
  return true;
}

// Ends the tool and everything it started.
static void StopTool(RunState& run, HANDLE process) {
  if (!run.Job || !TerminateJobObject(run.Job, 1)) TerminateProcess(process, 1);
}

// Waits for both readers, calling the wait turn every 50 ms. False when a
// turn asked for a stop first.
// The wait wakes for input too, so that Esc is seen at once, and is the
// message wait by which the system brings what was drawn to the screen.
static bool AwaitReaders(PipeReader& out, PipeReader& err, ToolWaitTurn turn) {
  if (!out.Thread || !err.Thread) return true;  // read in line by FinishReading
  HANDLE left[2] = {out.Thread, err.Thread};
  DWORD count = 2;
  constexpr DWORD TurnEvery = 50;
  while (count > 0) {
    DWORD woken = MsgWaitForMultipleObjects(count, left, FALSE, TurnEvery, QS_ALLINPUT);
    if (woken < WAIT_OBJECT_0 + count) {
      left[woken - WAIT_OBJECT_0] = left[--count];
      continue;
    }
    if (turn && !turn()) return false;
  }
  return true;
}

// After a stop nothing more is read: a reader that has not seen its pipe
// end soon (the system may take its time, or a holder may be outside the
// job) has its read cancelled.
static void AbandonReading(PipeReader& reader) {
  if (!reader.Thread) return;
  if (WaitForSingleObject(reader.Thread, 100) == WAIT_TIMEOUT) {
    do CancelSynchronousIo(reader.Thread);
    while (WaitForSingleObject(reader.Thread, 100) == WAIT_TIMEOUT);
  }
  CloseHandle(reader.Thread);
  reader.Thread = nullptr;
}

// After the pipes: waits for the tool itself to end, however long it runs
// on (its exit code judges the build), the wait turns going on. False when
// a turn asked for a stop.
static bool AwaitEnd(HANDLE process, ToolWaitTurn turn, ToolExit& exit) {
  constexpr DWORD TurnEvery = 50;
  for (;;) {
    DWORD code;
    if (MsgWaitForMultipleObjects(1, &process, FALSE, TurnEvery, QS_ALLINPUT) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process, &code)) {
      exit.Known = true;
      exit.Code = static_cast<int>(code);
      return true;
    }
    if (turn && !turn()) return false;
  }
}

int RunAndCapture(const char* application, const char* const* arguments, char* output, int32_t outputCapacity,
                  char* errors, int32_t errorCapacity, ToolExit* exit, ToolWaitTurn turn) {
  ToolExit ignored;
  ToolExit& result = exit ? *exit : ignored;
  result = {};
  if (outputCapacity < 1 || errorCapacity < 1) return -1;
  // The command line is made before any buffer, which may hold the
  // arguments, is written.
  std::string line = QuotedCommandLine(arguments);
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  RunState run;
  if (!CreatePipe(&run.OutRead, &run.OutWrite, &inheritable, 0)) return -1;
  if (!CreatePipe(&run.ErrRead, &run.ErrWrite, &inheritable, 0)) return EndRun(run, -2);
  // A tool that asks for input reads its end at once instead of waiting for
  // input nobody types.
  run.NullInput = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                              0, nullptr);
  if (run.NullInput == INVALID_HANDLE_VALUE) run.NullInput = nullptr;
  if (!KeepFromChildren(run.OutRead)) return EndRun(run, -4);
  if (!KeepFromChildren(run.ErrRead)) return EndRun(run, -6);
  PROCESS_INFORMATION process;
  if (!StartInJob(application, line, run, &process)) return EndRun(run, -7);
  CloseHandle(process.hThread);
  PipeReader out{run.OutRead, output, outputCapacity}, err{run.ErrRead, errors, errorCapacity};
  StartReading(out);
  StartReading(err);
  WaitForStart(process.hProcess);
  // Only the tool holds write ends from now on: the reads end with it.
  bool closedOut = CloseHandle(run.OutWrite), closedErr = CloseHandle(run.ErrWrite);
  run.OutWrite = run.ErrWrite = nullptr;
  bool goOn = AwaitReaders(out, err, turn);
  if (goOn) {
    FinishReading(out);
    FinishReading(err);
    goOn = AwaitEnd(process.hProcess, turn, result);
  }
  if (!goOn) {
    StopTool(run, process.hProcess);
    AbandonReading(out);
    AbandonReading(err);
    result.Stopped = true;
  }
  CloseHandle(process.hProcess);
  EndRun(run, 0);
  return !closedOut ? -8 : !closedErr ? -9 : 0;
}

void PlatformLowerThreadPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE); }
