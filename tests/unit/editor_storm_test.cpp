// The whole editor under a storm of random input: keys in every mode,
// mouse motion, buttons, the wheel, window sizes and activation. After
// every frame the document keeps its invariants and the Cursor and the
// view stay where they may be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <random>

#include "app/frame.h"
#include "dialogs/file_menu.h"
#include "input/input.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "input/us_keys.h"
#include "screen/panel.h"
#include "screen/viewport.h"

namespace {

const char* const KeyNames[] = {
    "a", "b", "x", "1", "2", "3", "4", "Space", "Esc", "Enter", "Tab", "Backspace", "Insert", "Delete", "Home",
    "End", "PgUp", "PgDn", "Up", "Down", "Left", "Right", "F1", "F2", "F3", "F4", "F9", "F10", "F12", "KP6",
    "KP5", "[", "]", "=", "f", "n", "s", "o", "j", "k", "l", "g", "y", "c", "v", "KPEnter",
};
const char* const ModifierNames[] = {"Shift", "RShift", "Ctrl", "RCtrl", "Alt", "RAlt"};

// YOZ_STORM_SEED picks another storm, for a longer hunt by hand.
unsigned StormSeed() {
  const char* seed = getenv("YOZ_STORM_SEED");
  return seed ? static_cast<unsigned>(strtoul(seed, nullptr, 10)) : 4242u;
}

class EditorStorm : public ::testing::Test {
 protected:
  std::mt19937 random{StormSeed()};
  FILE* nowhere = nullptr;

  bool Chance(int percent) { return static_cast<int>(random() % 100) < percent; }
  int Pick(int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }

  void StartEditor() {
    std::string folder = FreshFolder();
    WriteFile(folder + "doc.c", "int main()\n{\n\tint x = 1;\n\treturn x;\n}\n");
    std::string line = folder + "doc.c";
    std::u16string wide(line.begin(), line.end());
    ResetHeadless();
    ResetAllState();
    Headless.Errors = nowhere;
    Headless.StoreLimit = 1 << 20;  // a small store, so the edges are reached
    Headless.StartWidth = 400;
    Headless.StartHeight = 240;
    ASSERT_EQ(EditorStartUp(wide.c_str()), 0);
    ASSERT_TRUE(PlatformPumpMessages());
  }

  void PressRandomKey() {
    std::vector<const KeyInfo*> held;
    for (const char* name : ModifierNames)
      if (Chance(10)) held.push_back(FindKey(name));
    const KeyInfo* key = FindKey(KeyNames[Pick(static_cast<int>(std::size(KeyNames)))]);
    for (const KeyInfo* m : held) InputKeyDown(m->Code, m->VirtualKey);
    InputKeyDown(key->Code, key->VirtualKey);
    if (uint8_t c = CharacterFor(*key, Input.ModifierFlags, Chance(50))) InputCharacter(c);
    InputKeyUp(key->Code, key->VirtualKey);
    for (const KeyInfo* m : held) InputKeyUp(m->Code, m->VirtualKey);
  }

  void RandomInput() {
    for (int n = Pick(6); n > 0; n--) PressRandomKey();
    if (Chance(20)) InputRawMouse(true, Pick(401) - 200, Pick(401) - 200, 0);
    if (Chance(8)) InputRawMouse(true, 0, 0, 1u << Pick(6));
    if (Chance(5)) InputWheel((Pick(9) - 4) * 120);
    if (Chance(5)) {
      Headless.PointerX = Pick(600) - 100;
      Headless.PointerY = Pick(400) - 100;
    }
    if (Chance(2)) InputClientSize(Pick(3) == 0 ? Pick(12) : Pick(700), Pick(3) == 0 ? Pick(20) : Pick(500));
    if (Chance(2)) InputActivate(Chance(70));
  }

  void SetUp() override { nowhere = fopen("/dev/null", "w"); }
  void TearDown() override {
    EditorShutdown();
    Headless.Errors = stderr;
    fclose(nowhere);
  }
};

TEST_F(EditorStorm, EveryFrameLeavesTheEditorSound) {
  StartEditor();
  int restarts = 0, panels = 0;
  for (int frame = 0; frame < 20000; frame++) {
    RandomInput();
    bool running = PlatformPumpMessages();
    if (running) EditorFrame();
    if (!running || ExitRequested()) {  // Exit from the file menu: start again
      EditorShutdown();
      StartEditor();
      restarts++;
      continue;
    }
    if (Panel.Buffer[0]) panels++;
    ASSERT_EQ(CheckTextStore(), nullptr) << "frame " << frame;
    ASSERT_GE(Cursor.Line, 0) << "frame " << frame;
    ASSERT_LT(Cursor.Line, LineCount) << "frame " << frame;
    ASSERT_GE(Cursor.Column, 0) << "frame " << frame;
    ASSERT_GE(ViewOrigin.Column, 0) << "frame " << frame;
    ASSERT_GE(ViewOrigin.Line, 0) << "frame " << frame;
  }
  // The storm reached the panels and the file menu's Exit at least once.
  EXPECT_GT(panels, 0);
  EXPECT_GT(restarts, 0);
}

}  // namespace
