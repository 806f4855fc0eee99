// Line-draw mode and Alt + keypad character entry through the headless
// driver: a document is loaded, a style picked, keys pressed, and the lines
// compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/line_chars.h"
#include "harness.h"

namespace {

using Text = std::vector<std::string>;

// The line characters 179..218 as they are written in these tests.
const char* const LineCharacters[] = {"│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└",
                                      "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬",
                                      "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌"};

// A test text with line characters (UTF-8) as the document's CP437 bytes.
std::string Cp437(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    bool found = false;
    for (int k = 0; k < 40 && !found; k++) {
      std::string ch = LineCharacters[k];
      if (utf8.compare(i, ch.size(), ch) == 0) {
        out += static_cast<char>(179 + k);
        i += ch.size();
        found = true;
      }
    }
    if (!found) out += utf8[i++];
  }
  return out;
}
Text Cp437(const Text& lines) {
  Text out;
  for (const std::string& line : lines) out.push_back(Cp437(line));
  return out;
}

// Script lines that pick line-draw `style` (1..4) in the picker.
std::string Pick(int style) { return "key Alt+l\nframe\nkey " + std::to_string(style) + "\nframe\n"; }

// Loads `document` (its box characters written in UTF-8 for reading), runs
// `script`, one more frame and a dump.
RunResult RunOn(const Text& document, const std::string& script,
                std::vector<std::string> options = {"--store", "1048576"}) {
  return RunOnDocument(Cp437(document), script, options);
}
struct DrawCase {
  const char* Name;
  Text Document;
  std::string Script;  // after the document is loaded
  Text Expected;
  int Line, Column;
  bool Modified;
};

void Check(const DrawCase& c) {
  SCOPED_TRACE(c.Name);
  RunResult r = RunOn(c.Document, c.Script);
  const Json* outcome = CheckOutcome(r, Cp437(c.Expected), c.Line, c.Column);
  if (!outcome) return;
  const Json& d = *outcome;
  EXPECT_EQ(d["modified"], c.Modified);
  EXPECT_EQ(d["messages"].size(), 0u);
}

const std::string Box = "key Right Right Down Down Left Left Up Up";

TEST(LineDraw, BoxesCloseWithTheCornersOfTheirStyle) {
  const DrawCase cases[] = {
      {"single", {""}, Pick(1) + Box, {"┌─┐", "│ │", "└─┘"}, 0, 0, true},
      {"single vertical, double horizontal", {""}, Pick(3) + Box, {"╒═╕", "│ │", "╘═╛"}, 0, 0, true},
      {"double vertical, single horizontal", {""}, Pick(2) + Box, {"╓─╖", "║ ║", "╙─╜"}, 0, 0, true},
      {"double", {""}, Pick(4) + Box, {"╔═╗", "║ ║", "╚═╝"}, 0, 0, true},
      {"over text, beyond its end", {"abcdef", "x", ""}, "key Right Right Right Right\n" + Pick(1) + Box,
       {"abcd┌─┐", "x   │ │", "    └─┘"}, 0, 4, true},
  };
  for (const DrawCase& c : cases) Check(c);
  // The corner bytes themselves.
  RunResult single = RunOn({""}, Pick(1) + Box), dbl = RunOn({""}, Pick(4) + Box);
  EXPECT_EQ(Lines(single.Last()), (Text{"\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"}));
  EXPECT_EQ(Lines(dbl.Last()), (Text{"\xC9\xCD\xBB", "\xBA \xBA", "\xC8\xCD\xBC"}));
}

// A UTF-8 document (its text beyond ASCII makes it one) gets the Unicode
// box characters, and its own join with them.
TEST(LineDraw, AUtf8DocumentGetsUnicodeBoxCharacters) {
  struct Case {
    const char* Name;
    Text Document;
    std::string Script;
    Text Expected;
  } cases[] = {
      {"a box after an accented letter", {"\xc3\xa9"}, "key Right\n" + Pick(1) + Box,
       {"\xc3\xa9┌─┐", " │ │", " └─┘"}},
      {"across a vertical line", {"é │", "é │", "é │"}, "key Down\n" + Pick(1) + "key Right Right Right Right",
       {"é │", "──┼──", "é │"}},
      {"double, stopping on a line going down", {"Ω ║", "Ω ║"}, Pick(4) + "key Right Right", {"══╗", "Ω ║"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(c.Document, c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["encoding"], "UTF-8");
    EXPECT_EQ(Lines(r.Last()), c.Expected);
  }
}

TEST(LineDraw, LinesJoinWhatTheyMeet) {
  const Text column = {"  │", "  │", "  │"};
  const DrawCase cases[] = {
      {"across a vertical line", column, "key Down\n" + Pick(1) + "key Right Right Right Right",
       {"  │", "──┼──", "  │"}, 1, 4, true},
      {"stopping on it", column, "key Down\n" + Pick(1) + "key Right Right", {"  │", "──┤", "  │"}, 1, 2, true},
      {"stopping on it in double", column, "key Down\n" + Pick(4) + "key Right Right", {"  │", "══╣", "  │"}, 1,
       2, true},
      {"from the right", column, "key Down End Right\n" + Pick(1) + "key Left Left", {"  │", "  ├──", "  │"}, 1,
       2, true},
      {"down across a horizontal line", {"", "═══", ""}, "key Right\n" + Pick(1) + "key Down Down",
       {" │", "═┼═", " │"}, 2, 1, true},
      {"up onto its end", {"──", "x"}, "key Down Right\n" + Pick(1) + "key Up", {"─┐", "x│"}, 0, 1, true},
      {"a side nothing answers is dropped", {"┌"}, Pick(1) + "key Right", {"──"}, 0, 1, true},
      {"a corner is not joined through a letter", {"x┐"}, "key Right\n" + Pick(1) + "key Down",
       {"x│", " │"}, 1, 1, true},
  };
  for (const DrawCase& c : cases) Check(c);
}

// Each style crosses a line of either kind with its own cross: the style
// comes from the mode alone.
TEST(LineDraw, CrossingsTakeTheDrawingStyle) {
  const char* const cross[] = {nullptr, "┼", "╫", "╪", "╬"};
  for (int style = 1; style <= 4; style++) {
    for (const char* vertical : {"│", "║"}) {
      SCOPED_TRACE(std::to_string(style) + " across " + vertical);
      std::string line = std::string(" ") + vertical;
      RunResult r = RunOn({line, line, line}, "key Down\n" + Pick(style) + "key Right Right");
      ASSERT_EQ(r.Status, 0) << r.Err;
      EXPECT_EQ(Bytes(r.Last()["lines"][1]).substr(1, 1), Cp437(cross[style]));
    }
    for (const char* horizontal : {"─", "═"}) {
      SCOPED_TRACE(std::to_string(style) + " down across " + horizontal);
      std::string line = std::string(horizontal) + horizontal + horizontal;
      RunResult r = RunOn({"", line, ""}, "key Right\n" + Pick(style) + "key Down Down");
      ASSERT_EQ(r.Status, 0) << r.Err;
      EXPECT_EQ(Bytes(r.Last()["lines"][1]).substr(1, 1), Cp437(cross[style]));
    }
  }
}

TEST(LineDraw, TheCursorAndTheDocumentEdges) {
  const DrawCase cases[] = {
      {"right from column 10 pads with spaces", {""}, "key" + Repeat(" Right", 10) + "\n" + Pick(1) +
       "key Right", {"          ──"}, 0, 11, true},
      {"down on the last line appends one", {"ab"}, Pick(1) + "key Down", {"│b", "│"}, 1, 0, true},
      {"left on column 0 does nothing", {"ab"}, Pick(1) + "key Left", {"ab"}, 0, 0, false},
      {"up on line 0 does nothing", {"ab"}, "key Right\n" + Pick(1) + "key Up", {"ab"}, 0, 1, false},
      {"shift does not matter", {""}, Pick(1) + "key Shift+Right Shift+Down", {"─┐", " │"}, 1, 1, true},
      {"home, end and the pages move as usual", {"  ab", "x"}, Pick(1) + "key End PgDn Home", {"  ab", "x"}, 1, 0,
       false},
      {"ctrl moves by words, not drawing", {"ab cd"}, Pick(1) + "key Ctrl+Right", {"ab cd"}, 0, 3, false},
      {"alt+l stops drawing", {""}, Pick(1) + "key Right\nframe\nkey Alt+l\nframe\nkey Right Down",
       {"──"}, 0, 2, true},
  };
  for (const DrawCase& c : cases) Check(c);
}

TEST(LineDraw, TheHighlightIsLeftAlone) {
  RunResult r = RunOn({"abc", ""}, "key Shift+Right Shift+Right\n" + Pick(1) + "key Down Shift+Right");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& h = r.Last()["highlight"];
  EXPECT_EQ(h["state"], "extending");
  EXPECT_EQ(h["anchor"], At(0, 0));
  EXPECT_EQ(h["end"], At(0, 2));
  EXPECT_EQ(Lines(r.Last()), Cp437(Text{"ab│", "  └─"}));
}

// The picker: which keys close it, and the mode they leave.
TEST(LineDraw, ThePickerSetsTheStyle) {
  struct Case {
    const char* Name;
    std::string Script;
    int Mode, LineDraw;
  };
  const Case cases[] = {
      {"alt+l shows it", "key Alt+l", 0, 0},
      {"each digit picks its style", Pick(3), 15, 3},
      {"escape leaves drawing off", "key Alt+l\nframe\nkey Esc", 15, 0},
      {"other keys are ignored", "key Alt+l\nframe\nkey a 5 Enter Right KP1", 0, 0},
      {"the keypad's digits are not the picker's", "numlock on\nkey Alt+l\nframe\nkey KP2", 0, 0},
      {"later keys of the frame still count", "key Alt+l\nframe\nkey 2 3", 15, 3},
      {"and a digit after escape", "key Alt+l\nframe\nkey Esc 4", 15, 4},
      {"modifiers do not matter", "key Alt+l\nframe\nkey Ctrl+Shift+2", 15, 2},
      {"alt+l while drawing stops without the picker", Pick(2) + "key Alt+l", 15, 0},
      {"and again shows it", Pick(2) + "key Alt+l\nframe\nkey Alt+l", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOn({"ab"}, c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_EQ(d["mode"], c.Mode);
    EXPECT_EQ(d["line_draw"], c.LineDraw);
    EXPECT_EQ(Lines(d), (Text{"ab"}));
    EXPECT_EQ(d["modified"], false);
    std::string panel = Bytes(d["panel"]);
    if (c.Mode == 0) {
      ASSERT_EQ(panel.size(), 14u * 30u);
      EXPECT_EQ(panel.substr(30, 30), " \xBA  Pick a line-draw mode  \xBA \n");
      EXPECT_EQ(panel.substr(90, 30), Cp437(" ║   ┌───┬───┐ ╓───╥───╖   ║ \n"));
      EXPECT_EQ(panel.substr(300, 30), Cp437(" ║   ╞═══╪═══╡ ╠═══╬═══╣   ║ \n"));
    } else {
      EXPECT_EQ(panel, "");
    }
  }
}

// Alt held while keypad digits are pressed, then released.
std::string AltCode(const std::string& digits) {
  std::string keys;
  for (char d : digits) keys += std::string(" KP") + d;
  return "down Alt\nkey" + keys + "\nframe\nup Alt\nframe\n";
}

TEST(CharacterEntry, AltAndKeypadDigitsTypeTheirCode) {
  const DrawCase cases[] = {
      {"65 is A", {""}, AltCode("65"), {"A"}, 0, 1, true},
      {"leading zeros do not matter", {""}, AltCode("065"), {"A"}, 0, 1, true},
      {"with numlock on too", {""}, "numlock on\n" + AltCode("066"), {"B"}, 0, 1, true},
      {"a line character", {""}, AltCode("201"), {"╔"}, 0, 1, true},
      {"255 is the last", {""}, AltCode("255"), {"\xFF"}, 0, 1, true},
      {"300 is out of range", {"x"}, AltCode("300"), {"x"}, 0, 0, false},
      {"below 32 is dropped", {"x"}, AltCode("9"), {"x"}, 0, 0, false},
      {"a run that would wrap round types nothing", {"x"}, AltCode("4294967361"), {"x"}, 0, 0, false},
      {"separate alt presses give separate characters", {""}, AltCode("65") + AltCode("66"), {"AB"}, 0, 2, true},
      {"inserted before the text", {"xyz"}, AltCode("65"), {"Axyz"}, 0, 1, true},
      {"overtype replaces", {"xyz"}, "key Insert\n" + AltCode("65"), {"Ayz"}, 0, 1, true},
      {"beyond the end pads", {"x"}, "key End Right Right\n" + AltCode("65"), {"x  A"}, 0, 4, true},
      {"alt+keypad works while drawing", {""}, Pick(1) + AltCode("65"), {"A"}, 0, 1, true},
  };
  for (const DrawCase& c : cases) Check(c);
}

TEST(CharacterEntry, NothingIsTypedWhileAltIsHeld) {
  RunResult r = RunOn({"x"}, "down Alt\nkey KP6 KP5\nframe\ndump\nframe\ndump\nup Alt");
  ASSERT_EQ(r.Status, 0) << r.Err;
  for (size_t i = 0; i < 2; i++) {
    EXPECT_EQ(Lines(r.Dumps[i]), (Text{"x"}));
    EXPECT_EQ(r.Dumps[i]["pending_char"], 65);
  }
  EXPECT_EQ(Lines(r.Last()), (Text{"Ax"}));
  EXPECT_EQ(r.Last()["pending_char"], -1);
  EXPECT_EQ(r.Last()["highlight"]["state"], "none");
}

// ---- Capacity --------------------------------------------------------------

// A store of 262,144 bytes: the text holds 131,072.
constexpr size_t TextRoom = 131072;
const std::vector<std::string> Store = {"--store", "300000"};
const std::string FullMessage =
    "The document is full: its text may hold at most 131072 bytes. The edit was not made.";

TEST(LineDraw, StepsThatWouldOverflowTheTextAreRefusedWhole) {
  const std::string full = "ab" + std::string(TextRoom - 2, 'x');
  struct Case {
    const char* Name;
    std::string Moves, Refused;
    int Line, Column;
  };
  const Case cases[] = {
      {"padding beyond the end", "key End\n" + Pick(1), "key Right", 0, TextRoom},
      {"appending a line", Pick(1), "key Down", 0, 0},
      {"an alt code", "", AltCode("65"), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOn({full}, c.Moves + "frame\n" + c.Refused, Store);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_TRUE(Lines(d) == Text{full});
    EXPECT_EQ(d["cursor"]["line"], c.Line);
    EXPECT_EQ(d["cursor"]["column"], c.Column);
    EXPECT_EQ(d["modified"], false);
    ASSERT_EQ(d["messages"].size(), 1u);
    EXPECT_EQ(d["messages"][0][1], FullMessage);
  }
  // Drawing over the text needs no room.
  RunResult r = RunOn({full}, Pick(1) + "key Right", Store);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(Lines(r.Last()) == Text{"\xC4\xC4" + full.substr(2)});
  EXPECT_EQ(r.Last()["modified"], true);
  EXPECT_EQ(r.Last()["messages"].size(), 0u);
}

// The drawing table gives each style its documented character for every
// direction set, straight lines included.
TEST(LineDraw, EveryStyleHasItsCharacterForEverySet) {
  // By direction set 1..15 (left 1, right 2, up 4, down 8), for styles 1..4.
  const uint8_t expected[16][4] = {
      {},
      {196, 196, 205, 205}, {196, 196, 205, 205}, {196, 196, 205, 205}, {179, 186, 179, 186},
      {217, 189, 190, 188}, {192, 211, 212, 200}, {193, 208, 207, 202}, {179, 186, 179, 186},
      {191, 183, 184, 187}, {218, 214, 213, 201}, {194, 210, 209, 203}, {179, 186, 179, 186},
      {180, 182, 181, 185}, {195, 199, 198, 204}, {197, 215, 216, 206},
  };
  for (int set = 1; set < 16; set++)
    for (int mode = 1; mode <= 4; mode++)
      EXPECT_EQ(LineDrawTable[mode][set], expected[set][mode - 1]) << "set " << set << " mode " << mode;
  const uint8_t connectivity[] = {12, 13, 13, 13, 9, 9, 13, 12, 9, 5, 5, 5, 9, 6, 7, 11, 14, 3, 15, 14,
                                  14, 6, 10, 7, 11, 14, 3, 15, 7, 7, 11, 11, 6, 6, 10, 10, 15, 15, 5, 10};
  for (int code = 0; code < 256; code++)
    EXPECT_EQ(ConnectivityTable[code], code >= 179 && code <= 218 ? connectivity[code - 179] : 0) << code;
}

// The status line shows the drawing style by its crossing, and overtype, in
// front of the position; the position text itself keeps its place.
TEST(LineDraw, TheStatusLineShowsTheModes) {
  const struct {
    std::string Script, Status;
  } cases[] = {
      {"", "1:1:1 CRLF SPACE"},
      {Pick(1), "DRAW \xC5 1:1:1 CRLF SPACE"},
      {Pick(2), "DRAW \xD7 1:1:1 CRLF SPACE"},
      {Pick(3), "DRAW \xD8 1:1:1 CRLF SPACE"},
      {Pick(4) + "key Insert\nframe\n", "DRAW \xCE OVR 1:1:1 CRLF SPACE"},
      {Pick(4) + "key Alt+l\nframe\nkey Insert\nframe\n", "OVR 1:1:1 CRLF SPACE"},
      {"key Insert\nframe\nkey Insert\nframe\n", "1:1:1 CRLF SPACE"},
  };
  for (const auto& c : cases) {
    RunResult r = RunScript({}, c.Script + "dump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Bytes(r.Last()["status"]), c.Status) << c.Script;
  }
}

}  // namespace
