// A child program for the process-runner tests. It does what its arguments
// say, in order, or, when a file named like the program with ".script" in
// place of ".exe" lies beside it, what that file's lines say (so that copies
// named nmake.exe or a.exe act as told whatever arguments they get):
//   out:TEXT  err:TEXT   TEXT to standard output / error (\r \n \0 \\ escapes)
//   outfill:N errfill:N  N bytes of 'o' / 'e'
//   sleep:MS             waits
//   args:PATH            writes the arguments it got, one a line, to PATH
//   exit:N               ends with code N
//   close                closes its standard output and error (and goes on)
//   read                 reads its standard input to the end, writes "read:N" to standard output
//   pid:PATH             writes its process id to PATH
//   start:COMMANDS       starts a copy of itself with COMMANDS (blank-separated), which inherits
//                        its handles, and goes on without waiting
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

static std::string Utf8(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  return out;
}

static std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == '0' ? '\0' : c;
  }
  return out;
}

static void Write(DWORD which, const std::string& bytes) {
  DWORD written;
  WriteFile(GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

static void Fill(DWORD which, char c, size_t count) {
  std::string block(4096, c);
  for (; count > 0; count -= std::min(count, block.size())) Write(which, block.substr(0, std::min(count, block.size())));
}

// The commands from the .script file beside the program, if there is one.
static bool ScriptCommands(std::vector<std::wstring>* commands) {
  wchar_t self[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  std::wstring path(self, n);
  path = path.substr(0, path.size() - 4) + L".script";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[65536];
  DWORD size = 0;
  ReadFile(file, buffer, sizeof buffer, &size, nullptr);
  CloseHandle(file);
  std::string text(buffer, size), line;
  for (char c : text + "\n") {
    if (c == '\n') {
      if (!line.empty()) {
        std::wstring wide(line.size() + 1, L'\0');
        int length = MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
        wide.resize(length > 0 ? length - 1 : 0);
        commands->push_back(wide);
      }
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  return true;
}

int main() {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments(argv + 1, argv + count), commands;
  if (!ScriptCommands(&commands)) commands = arguments;
  for (const std::wstring& command : commands) {
    size_t colon = command.find(L':');
    std::wstring verb = command.substr(0, colon);
    std::wstring value = colon == std::wstring::npos ? L"" : command.substr(colon + 1);
    if (verb == L"out") Write(STD_OUTPUT_HANDLE, Unescape(Utf8(value)));
    if (verb == L"err") Write(STD_ERROR_HANDLE, Unescape(Utf8(value)));
    if (verb == L"outfill") Fill(STD_OUTPUT_HANDLE, 'o', std::stoul(value));
    if (verb == L"errfill") Fill(STD_ERROR_HANDLE, 'e', std::stoul(value));
    if (verb == L"sleep") Sleep(std::stoul(value));
    if (verb == L"exit") return std::stoi(value);
    if (verb == L"close") {
      CloseHandle(GetStdHandle(STD_OUTPUT_HANDLE));
      CloseHandle(GetStdHandle(STD_ERROR_HANDLE));
    }
    if (verb == L"read") {
      char block[4096];
      DWORD got = 0, total = 0;
      while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), block, sizeof block, &got, nullptr) && got > 0) total += got;
      Write(STD_OUTPUT_HANDLE, "read:" + std::to_string(total));
    }
    if (verb == L"pid") {
      std::string id = std::to_string(GetCurrentProcessId());
      HANDLE file = CreateFileW(value.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written;
      WriteFile(file, id.data(), static_cast<DWORD>(id.size()), &written, nullptr);
      CloseHandle(file);
    }
    if (verb == L"start") {
      wchar_t self[MAX_PATH];
      GetModuleFileNameW(nullptr, self, MAX_PATH);
      std::wstring line = L"child " + value;
      STARTUPINFOW startup = {};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION process;
      if (CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
      }
    }
    if (verb == L"args") {
      std::string list;
      for (const std::wstring& argument : arguments) list += Utf8(argument) + "\n";
      HANDLE file = CreateFileW(value.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written;
      WriteFile(file, list.data(), static_cast<DWORD>(list.size()), &written, nullptr);
      CloseHandle(file);
    }
  }
  return 0;
}
