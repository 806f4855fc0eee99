// The editor's own file panel and message panels (`--own-dialogs`): the
// Linux program's Open and Save as, messages and questions, driven by keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Strings = std::vector<std::string>;

// The panel's rows as cells (hot-key marks left out), frame included.
Strings PanelRows(const Json& dump) {
  std::string text = Bytes(dump["panel"]), row;
  Strings rows;
  for (char c : text) {
    if (c == '\n') {
      rows.push_back(row);
      row.clear();
    } else if (c != '\r') {
      row += c;
    }
  }
  return rows;
}

// The lit stretch of the panel (the field, the picked entry or the button
// with the focus), its trailing spaces dropped.
std::string LitText(const Json& dump) {
  std::string text = Bytes(dump["panel"]);
  size_t start = dump["field"][0], end = dump["field"][1];
  std::string lit = text.substr(start, end - start);
  return lit.substr(0, lit.find_last_not_of(' ') + 1);
}

// The entries the panel lists, in order, as their rows show them.
Strings ListedNames(const Json& dump) {
  Strings rows = PanelRows(dump), names;
  // Rows: edge, title, divider, field, divider, entries..., divider, hint, edge.
  for (size_t i = 5; i + 3 < rows.size(); i++) {
    std::string cells = rows[i].substr(4, rows[i].size() - 4 - 3);
    cells = cells.substr(0, cells.find_last_not_of(' ') + 1);
    if (!cells.empty()) names.push_back(cells);
  }
  return names;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class FilePanel : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    dir = FreshFolder();
    WriteFile(dir + "start.txt", "start\n");
    WriteFile(dir + "alpha.c", "int a;\n");
    WriteFile(dir + "ba.txt", "ba\n");
    WriteFile(dir + ".hidden", "h\n");
    std::filesystem::create_directories(dir + "b");
    WriteFile(dir + "b/inner.txt", "inner\n");
    // Two names that part inside one character's bytes.
    std::filesystem::create_directories(dir + "u");
    WriteFile(dir + "u/caf\xC3\xA9.c", "");
    WriteFile(dir + "u/caf\xC3\xA8.c", "");
  }
  // Runs `keys` with the editor on start.txt and its own dialogs.
  RunResult Run(const std::string& keys, Strings options = {}) {
    options.push_back("--own-dialogs");
    options.push_back(dir + "start.txt");
    return RunScript(options, keys);
  }
};

const std::string OpenPanel = "key Alt+f\nframe\nkey o\nframe\n";
const std::string SaveAsPanel = "key Alt+f\nframe\nkey a\nframe\n";

TEST_F(FilePanel, OpenListsTheFolderOfTheCurrentFileFoldersFirstAndChoosesATypedName) {
  RunResult r = Run(OpenPanel + "dump\ntype alpha.c\nframe\ndump\nkey Enter\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 3u);
  const Json& shown = r.Dumps[0];
  EXPECT_EQ(shown["mode"], 8);
  Strings rows = PanelRows(shown);
  EXPECT_EQ(rows[1].substr(0, 15), " \xBA Open file...");
  for (const std::string& row : rows) EXPECT_EQ(row.size(), rows[0].size()) << row;
  EXPECT_TRUE(EndsWith(dir, LitText(shown))) << LitText(shown);  // the field holds the folder
  EXPECT_EQ(ListedNames(shown), (Strings{"../", "b/", "u/", "alpha.c", "ba.txt", "start.txt"}));
  EXPECT_EQ(ListedNames(r.Dumps[1]), Strings{"alpha.c"});  // only what the typed name begins
  EXPECT_EQ(r.Dumps[2]["mode"], 15);
  EXPECT_EQ(r.Dumps[2]["file"], dir + "alpha.c");
  EXPECT_EQ(r.Dumps[2]["previous"], dir + "start.txt");
  EXPECT_EQ(Lines(r.Dumps[2]), Strings{"int a;"});
}

TEST_F(FilePanel, NamesThatBeginWithALetterBeyondAsciiComeAfterTheAsciiOnes) {
  std::filesystem::create_directories(dir + "n");
  for (const char* name : {"Zeta.c", "\xC3\xA9t\xC3\xA9.c", "beta.c", "\xC3\x85ngstr\xC3\xB6m.c"}) WriteFile(dir + "n/" + name, "");
  RunResult r = Run(OpenPanel + "type n/\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  // By bytes without the case of ASCII letters: UTF-8's lead bytes (from
  // 0xC3) after every ASCII letter.
  EXPECT_EQ(ListedNames(r.Last()), (Strings{"../", "beta.c", "Zeta.c", "\x8Fngstr\x94m.c", "\x82t\x82.c"}));
}

// Tab: the typed part grows to what every matching name shares; a folder
// that alone matches is entered; nothing matching changes nothing.
TEST_F(FilePanel, TabCompletesTheSharedPartOfTheMatchingNames) {
  struct Case {
    const char* Typed;
    const char* Field;  // after Tab, after the folder
  } cases[] = {
      {"al", "alpha.c"}, {"b", "b"}, {"ba", "ba.txt"}, {"b/", "b/inner.txt"},
      {"st", "start.txt"}, {".h", ".hidden"}, {"zz", "zz"}, {"", ""}, {"u/c", "u/caf"},
  };
  for (const Case& c : cases) {
    RunResult r = Run(OpenPanel + "type " + c.Typed + "\nframe\nkey Tab\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(EndsWith(dir + c.Field, LitText(r.Last()))) << c.Typed << " gave " << LitText(r.Last());
    EXPECT_GE(LitText(r.Last()).size(), strlen(c.Field));
  }
  // "b" alone: the folder and the file both match, the folder with its mark.
  RunResult r = Run(OpenPanel + "type b\nframe\ndump\nkey Tab\nframe\ntype /\nframe\ndump\n");
  EXPECT_EQ(ListedNames(r.Dumps[0]), (Strings{"b/", "ba.txt"}));
  EXPECT_EQ(ListedNames(r.Dumps[1]), (Strings{"../", "inner.txt"}));
  // UTF-8 names are listed as their CP437 characters.
  RunResult u = Run(OpenPanel + "type u/\nframe\nframe\ndump\n");
  EXPECT_EQ(ListedNames(u.Last()), (Strings{"../", "caf\x8A.c", "caf\x82.c"}));
}

TEST_F(FilePanel, EnterOnAFolderEntersItAndOnDotDotGoesUp) {
  // Down picks `..`, Down again b/; Enter enters it; the file in it opens.
  RunResult r = Run(OpenPanel + "key Down Down\nframe\ndump\nkey Enter\nframe\ndump\n"
                                "key Down\nframe\nkey Enter\nframe\ndump\n"
                                "type b/inner.txt\nframe\nkey Enter\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 4u);
  EXPECT_EQ(LitText(r.Dumps[0]), " b/");  // the picked entry is lit, not the field
  EXPECT_EQ(r.Dumps[0]["caret"], -1);
  EXPECT_TRUE(EndsWith(dir + "b/", LitText(r.Dumps[1])));
  EXPECT_EQ(ListedNames(r.Dumps[1]), (Strings{"../", "inner.txt"}));
  EXPECT_TRUE(EndsWith(dir, LitText(r.Dumps[2])));  // `..` went back up
  EXPECT_EQ(ListedNames(r.Dumps[2])[1], "b/");
  EXPECT_EQ(r.Dumps[3]["mode"], 15);
  EXPECT_EQ(r.Dumps[3]["file"], dir + "b/inner.txt");
  // A typed `..` goes up as well.
  RunResult up = Run(OpenPanel + "type b/\nframe\ntype ..\nframe\nkey Enter\nframe\ndump\n");
  EXPECT_TRUE(EndsWith(dir, LitText(up.Last()))) << LitText(up.Last());
  EXPECT_EQ(ListedNames(up.Last())[1], "b/");
}

TEST_F(FilePanel, OpenOfAMissingNameSaysSoAndKeepsTheNameAndTheDocument) {
  RunResult r = Run("type edited \nframe\n" + OpenPanel +
                    "type nope.txt\nframe\nkey Enter\nframe\ndump\nkey x\nframe\ndump\nkey Enter\nframe\ndump\n"
                    "key Esc\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 4u);
  const Json& message = r.Dumps[0];
  EXPECT_EQ(message["mode"], 9);
  EXPECT_NE(Bytes(message["panel"]).find("There is no file"), std::string::npos);
  EXPECT_EQ(LitText(message), " OK");
  EXPECT_EQ(r.Dumps[1]["mode"], 9);  // only its own keys close it
  EXPECT_EQ(r.Dumps[2]["mode"], 8);  // back in the file panel, the name kept
  EXPECT_TRUE(EndsWith(LitText(r.Dumps[2]), "nope.txt"));
  EXPECT_EQ(r.Dumps[3]["mode"], 15);  // Esc: nothing chosen
  EXPECT_EQ(r.Dumps[3]["file"], dir + "start.txt");
  EXPECT_EQ(Lines(r.Dumps[3]), Strings{"edited start"});
  EXPECT_EQ(r.Dumps[3]["modified"], true);
}

// A name typed as Unicode characters keeps every one of them, those CP437
// lacks too.
TEST_F(FilePanel, ANameTypedAsUnicodeKeepsEveryCharacter) {
  RunResult r = Run("type new \nframe\n" + SaveAsPanel + "text na\xc3\xafve \xc2\xa9.txt\nframe\nkey Enter\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["file"]), dir + "na\xc3\xafve \xc2\xa9.txt");
  EXPECT_TRUE(FileExists(dir + "na\xc3\xafve \xc2\xa9.txt"));
}

TEST_F(FilePanel, SaveAsCreatesANewNameAndAsksBeforeReplacingOne) {
  RunResult r = Run("type new \nframe\n" + SaveAsPanel + "dump\ntype fresh.txt\nframe\nkey Enter\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(PanelRows(r.Dumps[0])[1].substr(0, 15), " \xBA Save file...");
  EXPECT_EQ(r.Last()["mode"], 15);
  EXPECT_EQ(r.Last()["file"], dir + "fresh.txt");
  EXPECT_EQ(ReadFile(dir + "fresh.txt"), "new start\n");  // start.txt's LF

  // An existing name: the question's default (Enter) is No, which keeps the
  // file and the panel; Y replaces it.
  RunResult q = Run("type new \nframe\n" + SaveAsPanel +
                    "type ba.txt\nframe\nkey Enter\nframe\ndump\nkey Enter\nframe\ndump\nkey Enter\nframe\nkey y\nframe\ndump\n");
  ASSERT_EQ(q.Status, 0) << q.Err;
  ASSERT_EQ(q.Dumps.size(), 3u);
  EXPECT_EQ(q.Dumps[0]["mode"], 9);
  EXPECT_EQ(LitText(q.Dumps[0]), " No");
  EXPECT_NE(Bytes(q.Dumps[0]["panel"]).find("already exists"), std::string::npos);
  EXPECT_EQ(q.Dumps[1]["mode"], 8);  // No: nothing written, the panel stays
  EXPECT_EQ(q.Dumps[1]["file"], dir + "start.txt");
  EXPECT_NE(q.Err.find("Do you want to replace it?: no"), std::string::npos) << q.Err;
  EXPECT_EQ(q.Dumps[2]["mode"], 15);
  EXPECT_EQ(q.Dumps[2]["file"], dir + "ba.txt");
  EXPECT_EQ(ReadFile(dir + "ba.txt"), "new start\n");
  EXPECT_NE(q.Err.find("question: Yoz: " + dir + "ba.txt already exists."), std::string::npos) << q.Err;

  // A folder that does not exist is said, and nothing is written.
  RunResult f = Run(SaveAsPanel + "type nofolder/x.txt\nframe\nkey Enter\nframe\ndump\n");
  EXPECT_EQ(f.Last()["mode"], 9);
  EXPECT_NE(Bytes(f.Last()["panel"]).find("There is no folder"), std::string::npos);
  EXPECT_FALSE(FileExists(dir + "nofolder/x.txt"));
}

TEST_F(FilePanel, EscCancelsAndTheMenuClosesWithNothingChanged) {
  RunResult r = Run(OpenPanel + "type alpha.c\nframe\nkey Esc\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["mode"], 15);
  EXPECT_EQ(r.Last()["panel"], "");
  EXPECT_EQ(r.Last()["file"], dir + "start.txt");
  EXPECT_EQ(Lines(r.Last()), Strings{"start"});
}

// A message over another panel: the message takes Enter, the panel below
// comes back whole; keys typed behind the Enter reach that panel.
TEST_F(FilePanel, AMessageIsAnOkPanelThatPutsBackThePanelBelowIt) {
  RunResult r = Run("type x\nframe\nkey Ctrl+s\nframe\ndump\nkey Enter Alt+g\nframe\nframe\ndump\n",
                    {"--save-write-limit", "0"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 2u);
  EXPECT_EQ(r.Dumps[0]["mode"], 9);
  Strings rows = PanelRows(r.Dumps[0]);
  EXPECT_EQ(rows[1].substr(0, 6), " \xBA Yoz");
  EXPECT_EQ(r.Dumps[0]["messages"].size(), 1u);
  EXPECT_EQ(r.Dumps[1]["mode"], 4);  // Alt+G after the message: the goto field
  EXPECT_EQ(ReadFile(dir + "start.txt"), "start\n");
}

}  // namespace
