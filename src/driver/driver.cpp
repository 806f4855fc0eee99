// The headless driver: start-up, a script of keys and mouse moves, dumps
// and screenshots, then the shutdown sequence.
#include <sys/types.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"

#include "app/frame.h"
#include "dialogs/file_menu.h"
#include "document/utf8.h"
#include "input/us_keys.h"
#include "input/input.h"
#include "platform/cp437_unicode.h"
#include "platform/headless/headless.h"
#include "screen/render.h"

namespace {

struct ScriptError {
  std::string Text;
};

long ParseNumber(const std::string& text) {
  char* end = nullptr;
  long value = strtol(text.c_str(), &end, 10);
  if (text.empty() || *end) throw ScriptError{"not a number: " + text};
  return value;
}

// The largest client width or height: Windows gives a window's positions
// as signed 16-bit numbers, so no window is larger.
constexpr long MaxClientSide = 32767;

// A number that must lie in [low, high].
int32_t ParseInRange(const std::string& text, long low, long high) {
  long value = ParseNumber(text);
  if (value < low || value > high)
    throw ScriptError{"out of range " + std::to_string(low) + ".." + std::to_string(high) + ": " + text};
  return static_cast<int32_t>(value);
}

// Splits "Ctrl+Shift+Right" into the modifier keys and the key.
const KeyInfo* ParseChord(const std::string& chord, std::vector<const KeyInfo*>* modifiers) {
  static const struct { const char* Prefix; const char* Keys[2]; } Prefixes[] = {
      {"Shift+", {"Shift"}}, {"RShift+", {"RShift"}}, {"Ctrl+", {"Ctrl"}},       {"RCtrl+", {"RCtrl"}},
      {"Alt+", {"Alt"}},     {"RAlt+", {"RAlt"}},     {"AltGr+", {"Ctrl", "RAlt"}},
  };
  std::string rest = chord;
  for (bool found = true; found;) {
    found = false;
    for (const auto& prefix : Prefixes) {
      size_t length = strlen(prefix.Prefix);
      if (rest.size() > length && rest.compare(0, length, prefix.Prefix) == 0) {
        for (const char* name : prefix.Keys)
          if (name) modifiers->push_back(FindKey(name));
        rest = rest.substr(length);
        found = true;
      }
    }
  }
  const KeyInfo* key = FindKey(rest);
  if (!key) throw ScriptError{"unknown key: " + chord};
  return key;
}

void KeyDown(const KeyInfo& key) { InputKeyDown(key.Code, key.VirtualKey); }
void KeyUp(const KeyInfo& key) { InputKeyUp(key.Code, key.VirtualKey); }

// Presses and releases a key as Windows delivers it: down, character, up.
void PressKey(const KeyInfo& key, const std::vector<const KeyInfo*>& modifiers) {
  for (const KeyInfo* m : modifiers) KeyDown(*m);
  KeyDown(key);
  uint8_t character = CharacterFor(key, Input.ModifierFlags, Headless.NumLock);
  if (character) InputCharacter(character);
  KeyUp(key);
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) KeyUp(**m);
}

void TypeText(const std::string& text) {
  static const KeyInfo* shiftKey = FindKey("Shift");
  for (unsigned char byte : text) {
    bool shift = false;
    const KeyInfo* key = KeyForByte(byte, &shift);
    if (!key) {
      char message[64];
      snprintf(message, sizeof message, "no key types the byte 0x%02X", byte);
      throw ScriptError{message};
    }
    std::vector<const KeyInfo*> modifiers;
    if (shift) modifiers.push_back(shiftKey);
    PressKey(*key, modifiers);
  }
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    if (c == 'r') out += '\r';
    else if (c == 'n') out += '\n';
    else if (c == 't') out += '\t';
    else if (c == '\\') out += '\\';
    else if (c == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      throw ScriptError{std::string("unknown escape \\") + c};
    }
  }
  return out;
}

struct Runner {
  FILE* Out;
  FILE* Err;
  FILE* Script;
  bool Ended = false;  // the editor was closed from inside, or the script failed
  int Status = 0;
  int Number = 0;          // of the script line last read
  long PendingFrames = 0;  // turns the script has asked for and not yet had
  bool InFrame = false;
  char* LineBuffer = nullptr;  // the script line's, grown by getline
  size_t LineCapacity = 0;

  ~Runner() { free(LineBuffer); }

  // One turn of the main loop: the pump that delivers the input given
  // before it, then the frame.
  void Frame() {
    if (!PlatformPumpMessages()) {
      Ended = true;
      return;
    }
    InFrame = true;
    Headless.PumpWithinFrame = [this] { return PumpWithinFrame(); };
    EditorFrame();
    Headless.PumpWithinFrame = nullptr;
    InFrame = false;
    if (ExitRequested()) Ended = true;
  }

  // A pump from within a frame (F5 waiting for its tool) is one more turn:
  // the script runs on until it asks for one. False when it ends first.
  bool PumpWithinFrame() {
    while (PendingFrames == 0)
      if (Ended || !RunNextLine()) return false;
    --PendingFrames;
    return !Ended;
  }

  // Reads and runs the next command of the script. False at its end or on
  // a script error (reported, status 2).
  bool RunNextLine() {
    // Lines of any length: a long `type` or `clipboard` line is one command.
    for (;;) {
      ssize_t length = getline(&LineBuffer, &LineCapacity, Script);
      if (length < 0) return false;
      ++Number;
      std::string line(LineBuffer, static_cast<size_t>(length));
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      try {
        Command(line.substr(first));
      } catch (const ScriptError& error) {
        fprintf(Err, "yoz-headless: script line %d: %s\n", Number, error.Text.c_str());
        Status = 2;
        Ended = true;
        return false;
      }
      return true;
    }
  }

  void Command(const std::string& line);
};

// One script line: its command, the words after it, and the rest of the
// line after one space (for the commands that take text).
struct ScriptLine {
  std::string Command;
  std::vector<std::string> Arguments;
  std::string Rest;
};

void KeyCommand(Runner&, const ScriptLine& line) {
  if (line.Arguments.empty()) throw ScriptError{"key needs a key name"};
  for (const std::string& chord : line.Arguments) {
    std::vector<const KeyInfo*> modifiers;
    const KeyInfo* key = ParseChord(chord, &modifiers);
    PressKey(*key, modifiers);
  }
}

// `down K` and `up K`: one key, no modifiers.
const KeyInfo* SingleKey(const ScriptLine& line) {
  std::vector<const KeyInfo*> modifiers;
  const KeyInfo* key = ParseChord(line.Arguments[0], &modifiers);
  if (!modifiers.empty()) throw ScriptError{line.Command + " takes one key"};
  return key;
}

void DownCommand(Runner&, const ScriptLine& line) {
  const KeyInfo* key = SingleKey(line);
  KeyDown(*key);
  if (uint8_t c = CharacterFor(*key, Input.ModifierFlags, Headless.NumLock)) InputCharacter(c);
}

void UpCommand(Runner&, const ScriptLine& line) { KeyUp(*SingleKey(line)); }

void TypeCommand(Runner&, const ScriptLine& line) { TypeText(line.Rest); }

void FrameCommand(Runner& runner, const ScriptLine& line) {
  if (line.Arguments.size() > 1) throw ScriptError{"frame takes at most one argument"};
  long count = line.Arguments.empty() ? 1 : ParseNumber(line.Arguments[0]);
  if (count > 0) runner.PendingFrames += count;
  // Within a frame the waiting pump takes them one by one.
  if (runner.InFrame) return;
  while (runner.PendingFrames > 0 && !runner.Ended) {
    --runner.PendingFrames;
    runner.Frame();
  }
  runner.PendingFrames = 0;
}

void MouseCommand(Runner&, const ScriptLine& line) {
  InputRawMouse(true, ParseInRange(line.Arguments[0], INT32_MIN, INT32_MAX),
                ParseInRange(line.Arguments[1], INT32_MIN, INT32_MAX), 0);
}

void ButtonCommand(Runner&, const ScriptLine& line) {
  static const char* Names[] = {"left", "right", "middle"};
  int index = -1;
  for (int i = 0; i < 3; i++)
    if (line.Arguments[0] == Names[i]) index = i;
  if (index < 0 || (line.Arguments[1] != "down" && line.Arguments[1] != "up"))
    throw ScriptError{"button takes left|right|middle down|up"};
  uint32_t flag = 1u << (index * 2 + (line.Arguments[1] == "up" ? 1 : 0));
  bool inClient = Headless.PointerX >= 0 && Headless.PointerX < Input.ClientWidth && Headless.PointerY >= 0 &&
                  Headless.PointerY < Input.ClientHeight;
  InputRawMouse(true, 0, 0, flag, inClient);
}

void WheelCommand(Runner&, const ScriptLine& line) { InputWheel(ParseInRange(line.Arguments[0], INT32_MIN, INT32_MAX)); }

void PointerCommand(Runner&, const ScriptLine& line) {
  // Client pixels as the system gives them: signed 16-bit.
  Headless.PointerX = ParseInRange(line.Arguments[0], INT16_MIN, INT16_MAX);
  Headless.PointerY = ParseInRange(line.Arguments[1], INT16_MIN, INT16_MAX);
}

void ActivateCommand(Runner&, const ScriptLine& line) {
  InputActivate(static_cast<int32_t>(ParseNumber(line.Arguments[0])));
}

void SizeCommand(Runner&, const ScriptLine& line) {
  InputClientSize(ParseInRange(line.Arguments[0], 0, MaxClientSide), ParseInRange(line.Arguments[1], 0, MaxClientSide));
}

void NumLockCommand(Runner&, const ScriptLine& line) {
  if (line.Arguments[0] != "on" && line.Arguments[0] != "off") throw ScriptError{"numlock takes on|off"};
  Headless.NumLock = line.Arguments[0] == "on";
}

void ClipboardCommand(Runner&, const ScriptLine& line) { SetHeadlessClipboard(Unescape(line.Rest), false); }

void UnicodeClipboardCommand(Runner&, const ScriptLine& line) {
  std::string text = Unescape(line.Rest);
  if (!IsValidUtf8(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size())))
    throw ScriptError{"uclipboard takes UTF-8 text"};
  SetHeadlessClipboard(text, true);
}

// `text TEXT`: each character as an input method delivers it: a character
// message of its own, with no key code, and its CP437 byte when it has one.
void TextCommand(Runner&, const ScriptLine& line) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(line.Rest.data());
  int64_t length = static_cast<int64_t>(line.Rest.size());
  if (!IsValidUtf8(bytes, length)) throw ScriptError{"text takes UTF-8 text"};
  for (int64_t at = 0; at < length;) {
    Utf8Char c = DecodeUtf8(bytes + at, length - at);
    at += c.Length;
    uint8_t byte = UnicodeToCp437(c.Code);
    InputKeyDown(0, 0);
    InputCharacter(byte == '?' && c.Code != '?' ? 0 : byte, c.Code);
    InputKeyUp(0, 0);
  }
}

void AnswerCommand(Runner&, const ScriptLine& line) {
  if (line.Rest.empty()) throw ScriptError{"answer takes a path or cancel"};
  if (line.Rest == "cancel") {
    Headless.Answers.push_back("");
    return;
  }
  char full[4096];
  if (!PlatformFullPath(line.Rest.c_str(), full, sizeof full)) throw ScriptError{"path too long"};
  Headless.Answers.push_back(full);
}

// `question yes|no`: the answer to the next yes-or-no question.
void QuestionCommand(Runner&, const ScriptLine& line) {
  if (line.Arguments[0] != "yes" && line.Arguments[0] != "no") throw ScriptError{"question takes yes|no"};
  Headless.QuestionAnswers.push_back(line.Arguments[0] == "yes");
}

void DumpCommand(Runner& runner, const ScriptLine&) {
  fprintf(runner.Out, "%s\n", DumpState().c_str());
  fflush(runner.Out);
}

void ShotCommand(Runner&, const ScriptLine& line) {
  if (line.Rest.empty()) throw ScriptError{"shot takes a path"};
  if (!Framebuffer.Pixels) throw ScriptError{"nothing has been drawn yet"};
  if (!WritePng(line.Rest.c_str(), Framebuffer.Pixels, Framebuffer.Width, Framebuffer.Height))
    throw ScriptError{"cannot write " + line.Rest};
}

constexpr int AnyCount = -1;

struct ScriptCommand {
  const char* Name;
  int ArgumentCount;  // the words it takes, or AnyCount when it checks them itself
  void (*Run)(Runner&, const ScriptLine&);
};

// The script commands, as the README lists them.
constexpr ScriptCommand ScriptCommands[] = {
    {"key", AnyCount, KeyCommand},         {"down", 1, DownCommand},
    {"up", 1, UpCommand},                  {"type", AnyCount, TypeCommand},
    {"frame", AnyCount, FrameCommand},     {"mouse", 2, MouseCommand},
    {"button", 2, ButtonCommand},          {"wheel", 1, WheelCommand},
    {"pointer", 2, PointerCommand},        {"activate", 1, ActivateCommand},
    {"size", 2, SizeCommand},              {"numlock", 1, NumLockCommand},
    {"clipboard", AnyCount, ClipboardCommand}, {"answer", AnyCount, AnswerCommand},
    {"uclipboard", AnyCount, UnicodeClipboardCommand}, {"text", AnyCount, TextCommand},
    {"question", 1, QuestionCommand},          {"dump", 0, DumpCommand},
    {"shot", AnyCount, ShotCommand},
};

void Runner::Command(const std::string& text) {
  ScriptLine line;
  std::istringstream words(text);
  words >> line.Command;
  for (std::string word; words >> word;) line.Arguments.push_back(word);
  line.Rest = text.size() > line.Command.size() + 1 ? text.substr(line.Command.size() + 1) : "";
  for (const ScriptCommand& command : ScriptCommands) {
    if (line.Command != command.Name) continue;
    if (command.ArgumentCount != AnyCount && line.Arguments.size() != static_cast<size_t>(command.ArgumentCount))
      throw ScriptError{line.Command + " takes " + std::to_string(command.ArgumentCount) + " arguments"};
    command.Run(*this, line);
    return;
  }
  throw ScriptError{"unknown command: " + line.Command};
}

// Reads the driver's own options; the rest are the editor's arguments.
bool ParseOptions(const std::vector<std::string>& args, std::vector<std::string>* editorArgs,
                  std::string* scriptPath, FILE* err) {
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--size" && hasValue) {
      int w = 0, h = 0;
      if (sscanf(args[++i].c_str(), "%dx%d", &w, &h) != 2 || w < 0 || h < 0 || w > MaxClientSide ||
          h > MaxClientSide) {
        fprintf(err, "yoz-headless: --size takes WxH, each at most %ld\n", MaxClientSide);
        return false;
      }
      Headless.StartWidth = w;
      Headless.StartHeight = h;
    } else if (a == "--store" && hasValue) {
      Headless.StoreLimit = strtoull(args[++i].c_str(), nullptr, 10);
    } else if (a == "--save-write-limit" && hasValue) {
      // Saves fail as on a full disk after this many bytes.
      Headless.SaveWriteLimit = strtoll(args[++i].c_str(), nullptr, 10);
    } else if (a == "--read-error-at" && hasValue) {
      // Reads of a loaded file fail as on a failing disk after this many bytes.
      Headless.ReadErrorAt = strtoll(args[++i].c_str(), nullptr, 10);
    } else if (a == "--own-dialogs") {
      // Messages and file dialogs are the editor's panels, answered by keys.
      Headless.UseOwnDialogs = true;
    } else if (a == "--program-dir" && hasValue) {
      Headless.ProgramFolder = args[++i];
      if (Headless.ProgramFolder.empty() || Headless.ProgramFolder.back() != '/') Headless.ProgramFolder += '/';
    } else if (a == "--script" && hasValue) {
      *scriptPath = args[++i];
    } else {
      editorArgs->push_back(a);
    }
  }
  return true;
}

}  // namespace

int RunHeadless(const std::vector<std::string>& args, FILE* script, FILE* out, FILE* err) {
  std::string programFolder = Headless.ProgramFolder;
  ResetHeadless();
  ResetAllState();
  Headless.ProgramFolder = programFolder;
  Headless.Errors = err;
  std::vector<std::string> editorArgs;
  std::string scriptPath;
  if (!ParseOptions(args, &editorArgs, &scriptPath, err)) return 2;
  FILE* ownScript = nullptr;
  if (!scriptPath.empty()) {
    ownScript = fopen(scriptPath.c_str(), "r");
    if (!ownScript) {
      fprintf(err, "yoz-headless: cannot open script %s\n", scriptPath.c_str());
      return 2;
    }
    script = ownScript;
  }

  // The arguments go to the editor as they are, whatever characters they hold.
  std::vector<char*> editorArgv;
  for (std::string& argument : editorArgs) editorArgv.push_back(argument.data());
  int status = EditorStartUp(static_cast<int>(editorArgv.size()), editorArgv.data());
  if (status != 0) {
    EditorShutdown();
    if (ownScript) fclose(ownScript);
    return status;
  }
  Runner runner{out, err, script};
  if (!PlatformPumpMessages()) runner.Ended = true;
  while (!runner.Ended && runner.RunNextLine()) {
  }
  status = runner.Status;
  EditorShutdown();
  if (ownScript) fclose(ownScript);
  return status;
}
