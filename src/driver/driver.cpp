// The headless driver: start-up, a script of keys and mouse moves, dumps
// and screenshots, then the shutdown sequence.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"

#include "app/frame.h"
#include "dialogs/file_menu.h"
#include "input/us_keys.h"
#include "input/input.h"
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
  bool Ended = false;  // the editor was closed from inside

  // One turn of the main loop: the pump that delivers the input given
  // before it, then the frame.
  void Frame() {
    if (!PlatformPumpMessages()) {
      Ended = true;
      return;
    }
    EditorFrame();
    if (ExitRequested()) Ended = true;
  }

  void Command(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::vector<std::string> arguments;
    for (std::string word; words >> word;) arguments.push_back(word);
    auto need = [&](size_t count) {
      if (arguments.size() != count) throw ScriptError{command + " takes " + std::to_string(count) + " arguments"};
    };
    std::string rest = line.size() > command.size() + 1 ? line.substr(command.size() + 1) : "";

    if (command == "key") {
      if (arguments.empty()) throw ScriptError{"key needs a key name"};
      for (const std::string& chord : arguments) {
        std::vector<const KeyInfo*> modifiers;
        const KeyInfo* key = ParseChord(chord, &modifiers);
        PressKey(*key, modifiers);
      }
    } else if (command == "down" || command == "up") {
      need(1);
      std::vector<const KeyInfo*> modifiers;
      const KeyInfo* key = ParseChord(arguments[0], &modifiers);
      if (!modifiers.empty()) throw ScriptError{command + " takes one key"};
      if (command == "down") {
        KeyDown(*key);
        if (uint8_t c = CharacterFor(*key, Input.ModifierFlags, Headless.NumLock)) InputCharacter(c);
      } else {
        KeyUp(*key);
      }
    } else if (command == "type") {
      TypeText(rest);
    } else if (command == "frame") {
      if (arguments.size() > 1) throw ScriptError{"frame takes at most one argument"};
      long count = arguments.empty() ? 1 : ParseNumber(arguments[0]);
      for (long i = 0; i < count && !Ended; i++) Frame();
    } else if (command == "mouse") {
      need(2);
      InputRawMouse(true, ParseInRange(arguments[0], INT32_MIN, INT32_MAX),
                    ParseInRange(arguments[1], INT32_MIN, INT32_MAX), 0);
    } else if (command == "button") {
      need(2);
      static const char* Names[] = {"left", "right", "middle"};
      int index = -1;
      for (int i = 0; i < 3; i++)
        if (arguments[0] == Names[i]) index = i;
      if (index < 0 || (arguments[1] != "down" && arguments[1] != "up"))
        throw ScriptError{"button takes left|right|middle down|up"};
      uint32_t flag = 1u << (index * 2 + (arguments[1] == "up" ? 1 : 0));
      InputRawMouse(true, 0, 0, flag);
    } else if (command == "wheel") {
      need(1);
      InputWheel(ParseInRange(arguments[0], INT32_MIN, INT32_MAX));
    } else if (command == "pointer") {
      need(2);
      // Client pixels as the system gives them: signed 16-bit.
      Headless.PointerX = ParseInRange(arguments[0], INT16_MIN, INT16_MAX);
      Headless.PointerY = ParseInRange(arguments[1], INT16_MIN, INT16_MAX);
    } else if (command == "activate") {
      need(1);
      InputActivate(static_cast<int32_t>(ParseNumber(arguments[0])));
    } else if (command == "size") {
      need(2);
      InputClientSize(static_cast<int>(ParseNumber(arguments[0])), static_cast<int>(ParseNumber(arguments[1])));
    } else if (command == "numlock") {
      need(1);
      if (arguments[0] != "on" && arguments[0] != "off") throw ScriptError{"numlock takes on|off"};
      Headless.NumLock = arguments[0] == "on";
    } else if (command == "clipboard") {
      Headless.Clipboard = Unescape(rest);
      Headless.HasClipboard = true;
    } else if (command == "answer") {
      if (rest.empty()) throw ScriptError{"answer takes a path or cancel"};
      if (rest == "cancel") {
        Headless.Answers.push_back("");
      } else {
        char full[4096];
        if (!PlatformFullPath(rest.c_str(), full, sizeof full)) throw ScriptError{"path too long"};
        Headless.Answers.push_back(full);
      }
    } else if (command == "dump") {
      need(0);
      fprintf(Out, "%s\n", DumpState().c_str());
      fflush(Out);
    } else if (command == "shot") {
      if (rest.empty()) throw ScriptError{"shot takes a path"};
      if (!Framebuffer.Pixels) throw ScriptError{"nothing has been drawn yet"};
      if (!WritePng(rest.c_str(), Framebuffer.Pixels, Framebuffer.Width, Framebuffer.Height))
        throw ScriptError{"cannot write " + rest};
    } else {
      throw ScriptError{"unknown command: " + command};
    }
  }
};

// Reads the driver's own options; the rest are the editor's arguments.
bool ParseOptions(const std::vector<std::string>& args, std::vector<std::string>* editorArgs,
                  std::string* scriptPath, FILE* err) {
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--size" && hasValue) {
      int w = 0, h = 0;
      if (sscanf(args[++i].c_str(), "%dx%d", &w, &h) != 2 || w < 0 || h < 0) {
        fprintf(err, "yoz-headless: --size takes WxH\n");
        return false;
      }
      Headless.StartWidth = w;
      Headless.StartHeight = h;
    } else if (a == "--store" && hasValue) {
      Headless.StoreLimit = strtoull(args[++i].c_str(), nullptr, 10);
    } else if (a == "--save-write-limit" && hasValue) {
      // Saves fail as on a full disk after this many bytes.
      Headless.SaveWriteLimit = strtoll(args[++i].c_str(), nullptr, 10);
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
  Runner runner{out};
  if (!PlatformPumpMessages()) runner.Ended = true;
  char buffer[65536];
  for (int number = 1; !runner.Ended && fgets(buffer, sizeof buffer, script); number++) {
    std::string line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    try {
      runner.Command(line.substr(first));
    } catch (const ScriptError& error) {
      fprintf(err, "yoz-headless: script line %d: %s\n", number, error.Text.c_str());
      status = 2;
      break;
    }
  }
  EditorShutdown();
  if (ownScript) fclose(ownScript);
  return status;
}
