// The help panels, the information-panel mode and the display keys, driven
// through the headless driver with the user's keys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <sstream>

#include "harness.h"
#include "app/key_table.h"
#include "platform/headless/headless.h"
#include "screen/display_keys.h"
#include "screen/panel.h"
#include "screen/panel_texts.h"

namespace {

// Splits at '\n' only, so a newline at the end of the text adds no extra row. A '\r' would stay in
// its row and count towards the row's size.
std::vector<std::string> PanelRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

// The compose functions get a bare pointer and no size, so PanelBufferBytes has to cover the
// longest panel and its terminating zero. Returning a std::string copies the text out before the
// local array goes away.
std::string Composed(void (*compose)(char*)) {
  char text[PanelBufferBytes];
  compose(text);
  return text;
}

TEST(HelpPanels, KeysShowTheirPanelsWhateverTheOtherModifiers) {
  struct Case {
    const char* Keys;
    void (*Compose)(char*);
  };
  for (Case c : {Case{"F1", ComposeKeysQuickHelp}, Case{"Alt+F1", ComposeKeysQuickHelp}, Case{"Shift+F1", ComposeKeysQuickHelp},
                 Case{"Ctrl+F1", ComposeAbout}, Case{"Ctrl+Shift+F1", ComposeAbout}, Case{"RCtrl+F1", ComposeAbout},
                 Case{"Ctrl+F3", ComposeVersionDetails}}) {
    RunResult r = RunScript({}, std::string("key ") + c.Keys + "\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["mode"], 11) << c.Keys;
    EXPECT_EQ(Bytes(r.Last()["panel"]), Composed(c.Compose)) << c.Keys;
    EXPECT_EQ(r.Last()["caret"], -1);
  }
}

TEST(HelpPanels, QuickHelpIsLaidOutInTwoAlignedColumns) {
  std::vector<std::string> rows = PanelRows(Composed(ComposeKeysQuickHelp));
  ASSERT_EQ(rows.size(), 30u);
  for (const std::string& row : rows) EXPECT_EQ(row.size(), 103u) << row;
  EXPECT_EQ(rows[0], " \xC9" + std::string(99, '\xCD') + "\xBB ");
  EXPECT_EQ(rows[29], " \xC8" + std::string(99, '\xCD') + "\xBC ");
  EXPECT_EQ(rows[1], " \xBA Yoz quick help" + std::string(84, ' ') + "\xBA ");
  EXPECT_EQ(rows[2], " \xBA" + std::string(99, ' ') + "\xBA ");
  EXPECT_EQ(rows[3], " \xBA Ctrl+F1 ... About Yoz                   Alt+F ........... File dialog" + std::string(29, ' ') +
                         "\xBA ");
  EXPECT_EQ(rows[17].substr(3, 98),
            "RClick .... Smooth scrolling            Alt+[3 keypad #]  Enter ASCII character                   ");
  // Descriptions start 12 cells into a left entry and 18 into a right one;
  // the rows added at the bottom follow the same form.
  for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26}) {
    std::string left = rows[i].substr(3, 40), right = rows[i].substr(43, 58);
    EXPECT_TRUE(left[10] == '.' && left[11] == ' ' && left[12] != ' ') << left;
    if (i == 23) {
      EXPECT_EQ(right, std::string(58, ' '));
    } else {
      EXPECT_TRUE(right[16] == (i == 17 ? ' ' : '.') && right[17] == ' ' && right[18] != ' ') << right;
    }
  }
  EXPECT_EQ(rows[8].substr(43, 58), "Alt+] ........... Move highlighted text right" + std::string(13, ' '));
  EXPECT_EQ(rows[19].substr(3, 98), "Ctrl+Z .... Undo" + std::string(24, ' ') + "Ctrl+Shift+Z .... Redo" +
                                        std::string(36, ' '));
  EXPECT_EQ(rows[24].substr(3, 98), "Alt+C ..... Toggle colours" + std::string(14, ' ') +
                                        "Alt+N ........... Toggle line numbers" + std::string(21, ' '));
  EXPECT_EQ(rows[25].substr(3, 98), "Ctrl+X .... Cut (clipboard)" + std::string(13, ' ') +
                                        "Ctrl+A .......... Highlight all" + std::string(27, ' '));
  EXPECT_EQ(rows[26].substr(3, 98), "Ctrl+F .... Find" + std::string(24, ' ') + "Ctrl+O .......... Open file" +
                                        std::string(31, ' '));
  for (int i : {18, 27}) EXPECT_EQ(rows[i], " \xBA" + std::string(99, ' ') + "\xBA ");
  // The last row names the recovery folder (here the driver's settings folder).
  std::string recovery = rows[28].substr(3, 98);
  EXPECT_EQ(recovery.substr(0, 12), "Recovery .. ");
  // (A folder too long for the row is cut at its start: the row always
  // ends in it.)
  std::string shown = recovery.substr(0, recovery.find_last_not_of(' ') + 1);
  EXPECT_TRUE(shown.ends_with("recovery/")) << recovery;
  EXPECT_EQ(Composed(ComposeKeysQuickHelp).find('\r'), std::string::npos);
}

// The entries may come in any order; rows no entry names are blank, and an
// entry outside the panel's rows or columns is left out.
TEST(HelpPanels, QuickHelpPlacesEachEntryInItsCell) {
  QuickHelpEntry entries[] = {{"F9 right", 2, 1}, {"F1 left", 0, 0}, {nullptr, 1, 0}, {"far", QuickHelpMaxRows, 0},
                              {"third column", 1, 2}, {"F9 left", 2, 0}};
  char text[PanelBufferBytes];
  ComposeQuickHelp(text, entries, std::size(entries));
  std::vector<std::string> rows = PanelRows(text);
  ASSERT_EQ(rows.size(), 9u);  // frame, title, blank, 3 body rows, blank, recovery, frame
  EXPECT_EQ(rows[3].substr(3, 98), "F1 left" + std::string(91, ' '));
  EXPECT_EQ(rows[4].substr(3, 98), std::string(98, ' '));
  EXPECT_EQ(rows[5].substr(3, 98), "F9 left" + std::string(33, ' ') + "F9 right" + std::string(50, ' '));
  EXPECT_EQ(std::string(text).find("far"), std::string::npos);
  EXPECT_EQ(std::string(text).find("third"), std::string::npos);
}

// The first hint shows on a new empty document until the first key, and
// never returns; a document with text, or an empty file that was named,
// never shows it.
TEST(FirstHint, ShowsOnANewEmptyDocumentUntilTheFirstKey) {
  // Alt+j changes no text, yet it ends the hint. The typed and deleted "a" then leaves the
  // document empty again, which must not bring the hint back.
  RunResult r = RunScript({}, "frame\ndump\nkey Alt+j\nframe\ndump\ntype a\nkey Backspace\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["first_hint"], true);
  EXPECT_EQ(Lines(r.Dumps[0]), std::vector<std::string>{""});  // not part of the text
  EXPECT_EQ(r.Dumps[1]["first_hint"], false);
  EXPECT_EQ(r.Dumps[2]["first_hint"], false);
  for (const std::vector<std::string>& lines : {std::vector<std::string>{"text"}, std::vector<std::string>{""}}) {
    r = RunOnDocument(lines, "frame\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["first_hint"], false) << lines[0];
  }
}

// The very first start (no settings file yet) with a file: the hint is on
// the status line instead, and the file's text stays as it is; the next
// start, with a settings file, is not the first.
TEST(FirstHint, TheFirstStartEverWithAFileShowsItOnTheStatusLine) {
  std::string program = FreshFolder();
  ASSERT_EQ(mkdir((program + "portable").c_str(), 0777), 0);
  std::string file = program + "doc.txt";
  WriteFile(file, "text\n");
  const std::vector<std::string> args = {"--program-dir", program, file};
  RunResult r = RunScript(args, "frame\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::string status = Bytes(r.Last()["status"]);
  EXPECT_EQ(status.rfind("F1 help   Alt+F file   Alt+S search   F5 build   Ctrl+F1 about ", 0), 0u) << status;
  EXPECT_EQ(r.Last()["first_hint"], false);
  EXPECT_EQ(Lines(r.Last()), std::vector<std::string>{"text"});
  // The programs write their settings file at exit (the driver does not).
  WriteFile(program + "portable/yoz.ini", "[yoz]\n");
  r = RunScript(args, "frame\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["status"]).rfind("1:1:1 ", 0), 0u) << Bytes(r.Last()["status"]);
}

TEST(HelpPanels, VersionDetailsWriteTheVersionAndBuildTimeInsideTheFrame) {
  std::vector<std::string> rows = PanelRows(Composed(ComposeVersionDetails));
  ASSERT_EQ(rows.size(), 7u);
  for (const std::string& row : rows) EXPECT_EQ(row.size(), 46u) << row;
  EXPECT_EQ(rows[1], " \xBA Version details                          \xBA ");
  EXPECT_EQ(rows[3], " \xBA Yoz version ....... 1.62 (x64)" + std::string(11, ' ') + "\xBA ");
  EXPECT_EQ(rows[5], " \xBA Build timestamp ... " + std::string(BuildTime) + " \xBA ");
  // The build time reads like "Apr 15 2025 00:12:34".
  std::string time = BuildTime;
  ASSERT_EQ(time.size(), 20u);
  const char* shape = "Aaa 99 9999 99:99:99";
  for (size_t i = 0; i < time.size(); i++) {
    unsigned char c = static_cast<unsigned char>(time[i]);
    bool ok = shape[i] == 'A' ? isupper(c) : shape[i] == 'a' ? islower(c) : shape[i] == '9' ? isdigit(c) || (i == 4 && c == ' ')
                                                                                             : c == shape[i];
    EXPECT_TRUE(ok) << time;
  }
}

TEST(HelpPanels, AboutIsAFramedCreditsList) {
  std::string text = Composed(ComposeAbout);
  std::vector<std::string> rows = PanelRows(text);
  ASSERT_EQ(rows.size(), 12u);
  for (const std::string& row : rows) EXPECT_EQ(row.size(), 50u) << row;
  EXPECT_EQ(rows[0], " \xC9" + std::string(46, '\xCD') + "\xBB ");
  EXPECT_EQ(rows[11], " \xC8" + std::string(46, '\xCD') + "\xBC ");
  EXPECT_EQ(rows[1].substr(0, 7), " \xBA Yoz ");
  for (int blank : {2, 5, 8}) EXPECT_EQ(rows[blank], " \xBA" + std::string(46, ' ') + "\xBA ");
  for (int credit : {3, 4, 6, 7, 9, 10}) EXPECT_NE(rows[credit].find(" .."), std::string::npos) << rows[credit];
  // The cell font is credited with its author, site and licence.
  for (const char* credit : {"Terminus Font", "Zhekov", "terminus-font.sourceforge.net", "OFL"})
    EXPECT_NE(text.find(credit), std::string::npos) << credit;
}

TEST(InfoPanel, AnyKeyClosesItAndDoesNothingElseButAModifierAloneDoesNot) {
  for (const char* key : {"a", "Down", "Esc", "Enter", "F1", "Ctrl+v"}) {
    // Ctrl and Shift are pressed and released alone first, and the panel must survive that. The
    // closing key then shares its turn with b and c, so the empty document afterwards shows that
    // the keys behind it are dropped too.
    RunResult r = RunScript({}, std::string("key F1\nframe\n"
                                            "down Ctrl\nframe\nup Ctrl\ndown Shift\nframe\nup Shift\nframe\ndump\n"
                                            "key ") + key + " b c\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    ASSERT_EQ(r.Dumps.size(), 2u);
    EXPECT_EQ(r.Dumps[0]["mode"], 11) << key;
    EXPECT_EQ(r.Dumps[1]["mode"], 15) << key;
    EXPECT_EQ(r.Dumps[1]["panel"], "") << key;
    EXPECT_EQ(Lines(r.Dumps[1]), (std::vector<std::string>{""})) << key;
    EXPECT_EQ(r.Dumps[1]["cursor"], r.Dumps[0]["cursor"]) << key;
  }
}

TEST(DisplayKeys, TogglesFlipTheirFlagsWithTheirModifiers) {
  // All three toggles go on in one turn, then off in the next with extra modifiers held, which
  // must not matter.
  RunResult r = RunScript({}, "key F12 Alt+j Alt+k\nframe\ndump\n"
                              "key Shift+F12 Ctrl+Alt+j RAlt+Shift+k\nframe\ndump\n"
                              "key j k\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  Json on = {{"fps", true}, {"line_length", true}, {"spooky", true}};
  Json off = {{"fps", false}, {"line_length", false}, {"spooky", false}};
  // The whole object is compared, so a flag added to "display" has to be added to both expected
  // values.
  EXPECT_EQ(r.Dumps[0]["display"], on);
  EXPECT_EQ(r.Dumps[1]["display"], off);
  EXPECT_EQ(r.Dumps[2]["display"], off);  // plain j and k are typed
  EXPECT_EQ(Lines(r.Dumps[2]), (std::vector<std::string>{"jk"}));
}

TEST(DisplayKeys, F4MinimisesAndRestoresTheWindowAsItWas) {
  RunResult r = RunScript({}, "key F4\nframe\ndump\nkey F4\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["window"], "minimized");
  EXPECT_EQ(r.Dumps[1]["window"], "maximized");

  ResetHeadless();
  // The scripted run starts maximized, so a restore that always maximized would pass it. Starting
  // from Normal shows that the earlier state is remembered.
  Headless.Show = WindowShow::Normal;
  MinimiseKey(0);
  EXPECT_EQ(Headless.Show, WindowShow::Minimized);
  MinimiseKey(0);
  EXPECT_EQ(Headless.Show, WindowShow::Normal);
}

}  // namespace
