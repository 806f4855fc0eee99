// The file menu, its dialogs (answered by `answer`), F2 and Ctrl+F2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "harness.h"

namespace {

using Strings = std::vector<std::string>;

// F2 changes the current folder of the test process: put it back.
class FileMenu : public ::testing::Test {
 protected:
  char folder[PATH_MAX] = {};
  std::string dir;
  void SetUp() override {
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    dir = FreshFolder();
  }
  void TearDown() override { EXPECT_EQ(chdir(folder), 0); }

  std::string File(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
    WriteFile(dir + name, text);
    return dir + name;
  }
};

// Puts the cursor on the cell at pixel (x, y) with a right click.
std::string ClickAt(int x, int y) {
  return "pointer " + std::to_string(x) + " " + std::to_string(y) +
         "\nframe\nbutton right down\nframe\nbutton right up\nframe\n";
}

// Parks the pointer at the window's corner, then glides the view: the
// pointed cell (line 31, column 77) ends in the middle of the window.
const char* GlideView = "pointer 700 500\nframe\nbutton right down\nframe 100\nbutton right up\nframe\npointer 0 0\nframe\n";

// Checks the shape of the file menu panel: nine framed rows of eighteen
// cells, the entries in order, each with its hot letter marked.
void ExpectFileMenu(const Json& dump) {
  std::string text = Bytes(dump["panel"]), hot, cells;
  std::vector<std::string> rows;
  for (size_t i = 0, start = 0; i < text.size(); i++) {
    if (text[i] == '\r') hot += text[i + 1];
    if (text[i] != '\n') continue;
    std::string row;
    for (size_t k = start; k < i; k++)
      if (text[k] != '\r') row += text[k];
    rows.push_back(row);
    start = i + 1;
  }
  ASSERT_EQ(rows.size(), 9u) << text;
  for (const std::string& row : rows) EXPECT_EQ(row.size(), 18u) << row;
  EXPECT_EQ(rows[0].substr(0, 3), " \xC9\xCD");
  EXPECT_EQ(rows[8].substr(15), "\xCD\xBC ");
  const char* entries[] = {"New", "Open", "Recent files", "Save", "Save as", "Exit", "ESC-cancel"};
  for (int i = 0; i < 7; i++) EXPECT_EQ(rows[i + 1].substr(0, 3 + strlen(entries[i])), std::string(" \xBA ") + entries[i]);
  EXPECT_EQ(hot, "NORSaxESC");
}

TEST_F(FileMenu, AltFShowsTheMenuWhichTakesOnlyItsKeysWhateverTheModifiers) {
  RunResult r = RunScript({File("a.txt", "abc\r\n")},
                          "key Alt+f\nframe\ndump\nkey q Up F5 Alt+f Enter\nframe\ndump\n"
                          "key Ctrl+Shift+Esc\nframe\ndump\nkey RAlt+f\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["mode"], 2);
  ExpectFileMenu(r.Dumps[0]);
  EXPECT_EQ(r.Dumps[1]["mode"], 2);  // other keys are taken and ignored
  EXPECT_EQ(r.Dumps[1]["panel"], r.Dumps[0]["panel"]);
  EXPECT_EQ(Lines(r.Dumps[1]), Strings{"abc"});
  EXPECT_EQ(r.Dumps[2]["mode"], 15);
  EXPECT_EQ(r.Dumps[2]["panel"], "");
  EXPECT_EQ(r.Dumps[3]["mode"], 2);  // right Alt opens it as well
}

TEST_F(FileMenu, NewEmptiesTheNameAndTheDocumentButNotThePreviousName) {
  std::string a = File("a.txt", NumberedText(60));
  RunResult r = RunScript({a}, std::string(GlideView) + "key Alt+f\nframe\nkey Shift+n\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& d = r.Last();
  EXPECT_EQ(d["file"], "");
  EXPECT_EQ(Bytes(d["previous"]), a);
  EXPECT_EQ(d["title"], "Yoz - ");
  EXPECT_EQ(Lines(d), Strings{""});
  EXPECT_EQ(d["cursor"], At(0, 0));
  EXPECT_EQ(d["view"], View(0, 0));
  EXPECT_EQ(d["mode"], 15);
  EXPECT_EQ(d["panel"], "");
}

TEST_F(FileMenu, OpenThenF2SwapsFilesViewsAndTheCurrentFolder) {
  std::string a = File("one/a.txt", NumberedText(60)), b = File("two/b.txt", "bee\r\n");
  RunResult r = RunScript({a}, std::string(GlideView) +
                                   "dump\nkey Alt+f\nframe\nanswer " + b +
                                   "\nkey o\nframe\ndump\n"
                                   "key F2\nframe\ndump\nkey F2\nframe\ndump\n"
                                   // relative answers resolve against the folder F2 entered
                                   "key F2\nframe\nkey Alt+f\nframe\nanswer c.txt\nkey a\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json &glided = r.Dumps[0], &opened = r.Dumps[1], &back = r.Dumps[2], &again = r.Dumps[3];
  ASSERT_NE(glided["view"], View(0, 0));
  EXPECT_EQ(glided["cursor"], At(31, 77));

  EXPECT_EQ(Bytes(opened["file"]), b);
  EXPECT_EQ(Bytes(opened["previous"]), a);
  EXPECT_EQ(opened["title"], "Yoz - b.txt");
  EXPECT_EQ(Lines(opened), Strings{"bee"});
  EXPECT_EQ(opened["cursor"], At(0, 0));
  EXPECT_EQ(opened["view"], View(0, 0));

  EXPECT_EQ(Bytes(back["file"]), a);
  EXPECT_EQ(Bytes(back["previous"]), b);
  EXPECT_EQ(back["line_count"], 60);
  EXPECT_EQ(back["cursor"], glided["cursor"]);
  EXPECT_EQ(back["view"], glided["view"]);

  EXPECT_EQ(Bytes(again["file"]), b);
  EXPECT_EQ(again["cursor"], At(0, 0));
  EXPECT_EQ(again["view"], View(0, 0));

  EXPECT_EQ(Bytes(r.Last()["file"]), dir + "one/c.txt");
  EXPECT_TRUE(FileExists(dir + "one/c.txt"));
}

TEST_F(FileMenu, F2RightAfterStartReloadsTheFileWithTheViewAtTheTop) {
  std::string a = File("a.txt", NumberedText(60));
  RunResult r = RunScript({a}, std::string(GlideView) + "key F2\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["file"]), a);
  EXPECT_EQ(Bytes(r.Last()["previous"]), a);
  EXPECT_EQ(r.Last()["cursor"], At(0, 0));
  EXPECT_EQ(r.Last()["view"], View(0, 0));

  // Without a file there is no previous one: F2 does nothing.
  r = RunScript({}, ClickAt(45, 48) + "key F2\nframe\ndump\n");
  EXPECT_EQ(r.Last()["file"], "");
  EXPECT_EQ(r.Last()["cursor"], At(0, 5));  // the click stands past the end of the one line
  EXPECT_EQ(r.Last()["title"], "Yoz");
}

TEST_F(FileMenu, OpenOfTheCurrentFileReloadsItAndKeepsThePreviousNameAndTheView) {
  std::string a = File("a.txt", NumberedText(60)), b = File("b.txt", "bee\r\n");
  // The names are compared without regard to case.
  std::string upper = File("A.TXT", NumberedText(40));
  RunResult r = RunScript({b}, "key Alt+f\nframe\nanswer " + a + "\nkey o\nframe\n" + ClickAt(45, 160) +
                                   "key Alt+f\nframe\nanswer " + a + "\nkey o\nframe\ndump\n"
                                   "key Alt+f\nframe\nanswer " + upper + "\nkey o\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  for (const Json& d : r.Dumps) {
    EXPECT_EQ(Bytes(d["previous"]), b);
    EXPECT_EQ(d["cursor"], At(10, 5));
  }
  EXPECT_EQ(Bytes(r.Dumps[0]["file"]), a);
  EXPECT_EQ(Bytes(r.Dumps[1]["file"]), upper);
  EXPECT_EQ(r.Dumps[1]["line_count"], 40);
}

TEST_F(FileMenu, SaveWritesTheFileOrAsksForANameWhenThereIsNone) {
  std::string a = File("a.txt", "x\ny");
  RunResult r = RunScript({a}, "key Alt+f\nframe\nkey s\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(a), "x\ny\n");  // the file's own line ends
  EXPECT_EQ(r.Last()["mode"], 15);

  std::string out = dir + "out.c";
  r = RunScript({}, "key Alt+f\nframe\nanswer " + out + "\nkey s\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(out), "\r\n");
  EXPECT_EQ(Bytes(r.Last()["file"]), out);
  EXPECT_EQ(r.Last()["previous"], "");
  EXPECT_EQ(r.Last()["title"], "Yoz - out.c");
}

// Ctrl+S is the menu's Save: the file itself when the document is all of it,
// else Save as; the status line says what was saved, or that it was not.
TEST_F(FileMenu, CtrlSSavesAsTheMenusSaveAndSaysSo) {
  std::string a = File("a.txt", "x\ny");
  RunResult r = RunScript({a}, "type z\nkey Ctrl+s\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(a), "zx\ny\n");
  EXPECT_EQ(r.Last()["modified"], false);
  EXPECT_EQ(Lines(r.Last()), (Strings{"zx", "y"}));  // no control byte typed
  EXPECT_EQ(Bytes(r.Last()["status"]).substr(0, 19), "Saved a.txt, 2 line");

  std::string out = dir + "out.c";  // untitled: Save as
  r = RunScript({}, "answer " + out + "\nkey Ctrl+s\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(out), "\r\n");
  EXPECT_EQ(r.Last()["title"], "Yoz - out.c");
  EXPECT_EQ(Bytes(r.Last()["status"]).substr(0, 20), "Saved out.c, 1 line ");

  std::string big = File("big.c", std::string(300000, 'b'));  // partly loaded: Save as, cancelled
  r = RunScript({"--store", "262144", big}, "key Delete\nframe\nanswer cancel\nkey Ctrl+s\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(big), std::string(300000, 'b'));
  EXPECT_EQ(r.Last()["modified"], true);

  r = RunScript({a}, "answer " + dir + "no/such/x.txt\nkey Alt+f\nframe\nkey a\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["status"]).substr(0, 20), "Could not save x.txt");
}

TEST_F(FileMenu, CancelledDialogsChangeNothing) {
  std::string a = File("a.txt", NumberedText(60));
  for (const char* key : {"o", "a"}) {
    RunResult r = RunScript({a}, ClickAt(45, 160) + "key Alt+f\nframe\nanswer cancel\nkey " + key + "\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_EQ(Bytes(d["file"]), a) << key;
    EXPECT_EQ(Bytes(d["previous"]), a);
    EXPECT_EQ(d["cursor"], At(10, 5));
    EXPECT_EQ(d["mode"], 15);
    EXPECT_EQ(d["title"], "Yoz - a.txt");
  }
  // Save without a name, cancelled: the document stays unnamed.
  RunResult r = RunScript({}, "key Alt+f\nframe\nanswer cancel\nkey s\nframe\ndump\n");
  EXPECT_EQ(r.Last()["file"], "");
  EXPECT_EQ(r.Last()["title"], "Yoz");
  EXPECT_EQ(r.Last()["mode"], 15);
}

TEST_F(FileMenu, AFailedOpenKeepsTheDocumentsNameSoSaveWritesItsOwnFile) {
  std::string a = File("a.txt", "alpha\n"), b = File("b.txt", NumberedText(60)), missing = dir + "missing.txt";
  RunResult r = RunScript({a}, "key Alt+f\nframe\nanswer " + b + "\nkey o\nframe\n" + GlideView +
                                   "dump\nkey Alt+f\nframe\nanswer " + missing +
                                   "\nkey o\nframe\ndump\nkey Alt+f\nframe\nkey s\nframe\nkey F2\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json &before = r.Dumps[0], &failed = r.Dumps[1];
  for (const char* member : {"file", "previous", "title", "cursor", "view", "lines"})
    EXPECT_EQ(failed[member], before[member]) << member;
  EXPECT_TRUE(r.Err.empty()) << r.Err;  // no message box, but the status line says it
  EXPECT_EQ(Bytes(failed["status"]).substr(0, 27), "Could not open missing.txt ");
  EXPECT_FALSE(FileExists(missing));
  EXPECT_EQ(ReadFile(b), NumberedText(60));
  EXPECT_EQ(ReadFile(a), "alpha\n");
  // F2 still goes back to the file before, and the failed one left no trace.
  EXPECT_EQ(Bytes(r.Last()["file"]), a);
  EXPECT_EQ(Bytes(r.Last()["previous"]), b);
  EXPECT_EQ(Bytes(r.Last()["status"]).substr(0, 15), "Reloaded a.txt ");
}

TEST_F(FileMenu, CtrlF2OpensTheChangeLogBesideTheProgramOrNothing) {
  std::string program = dir + "program/", a = File("a.txt", NumberedText(60));
  File("program/changelog.txt", "v1\r\nv2\r\n");
  RunResult r = RunScript({"--program-dir", program, a}, ClickAt(45, 160) + "key Ctrl+F2\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["file"]), program + "changelog.txt");
  EXPECT_EQ(Bytes(r.Last()["previous"]), a);
  EXPECT_EQ(Lines(r.Last()), (Strings{"v1", "v2"}));
  EXPECT_EQ(r.Last()["cursor"], At(1, 2));  // kept inside the shorter text

  r = RunScript({"--program-dir", dir + "nowhere/", a}, ClickAt(45, 160) + "key RCtrl+F2\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["file"]), a);
  EXPECT_EQ(r.Last()["line_count"], 60);
  EXPECT_EQ(r.Last()["cursor"], At(10, 5));
}

TEST_F(FileMenu, SaveAsThatCannotWriteKeepsTheOldName) {
  std::string a = File("a.txt", "alpha\r\n");
  RunResult r = RunScript({a}, "key Alt+f\nframe\nanswer " + dir + "no/such/folder/x.txt\nkey a\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["file"]), a);
  EXPECT_EQ(r.Last()["messages"], Json::parse(R"j([["Yoz","ERROR: Could not save file! (No such file or directory)"]])j"));
  EXPECT_EQ(r.Last()["mode"], 15);
}

TEST_F(FileMenu, ADialogShowsThePointerAndForgetsTheButtonsHeldBeforeIt) {
  RunResult r = RunScript({}, "pointer 100 100\nframe\nbutton right down\nframe\ndump\n"
                              "key Alt+f\nframe\nanswer cancel\nkey o\nframe\ndump\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["system_pointer"]["frozen"], true);
  EXPECT_EQ(r.Dumps[1]["system_pointer"]["display_count"], 0);
  // The next turn sees no button: the capture ends and the pointer hides.
  EXPECT_EQ(r.Dumps[2]["system_pointer"]["frozen"], false);
  EXPECT_EQ(r.Dumps[2]["system_pointer"]["display_count"], -1);
}

TEST_F(FileMenu, ExitEndsTheRunAtOnceWithoutSaving) {
  std::string a = File("a.txt", "x\ny");
  RunResult r = RunScript({a}, "dump\nkey Alt+f\nframe\nkey x\nframe\ndump\nframe\ndump\n");
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps.size(), 1u);  // nothing after Exit ran
  EXPECT_EQ(ReadFile(a), "x\ny");
}

}  // namespace
