// Undo and redo through the headless driver: every kind of change is put
// back and made again, typed runs are one step, the Modified flag follows
// the saved state, and the history keeps to its bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Text = std::vector<std::string>;

const std::string Undo = "key Ctrl+z\nframe\n";
const std::string Redo = "key Ctrl+Shift+z\nframe\n";
std::string Keys(const std::string& keys) { return "key " + keys + "\nframe\n"; }

std::string FileOf(const Text& document) {
  std::string bytes;
  for (size_t i = 0; i < document.size(); i++) bytes += (i ? "\n" : "") + document[i];
  return bytes;
}

// Loads `document` and runs `script` (each `dump` it holds is kept).
RunResult RunOn(const Text& document, const std::string& script, const std::string& store = "1048576") {
  std::string path = FreshFolder() + "doc.txt";
  WriteFile(path, FileOf(document));
  return RunScript({"--store", store, path}, "frame\n" + script);
}

std::string Messages(const Json& dump) {
  std::string all;
  for (const auto& m : dump["messages"]) all += m[1].get<std::string>() + "\n";
  return all;
}

std::string Menu(const std::string& entry) { return "key Alt+s\nframe\nkey " + entry + "\nframe\n"; }
std::string ChangeTexts(const std::string& from, const std::string& to) {
  return Menu("c") + "type " + from + "\nkey Enter\nframe\ntype " + to + "\nkey Enter\nframe\n";
}

struct KindCase {
  const char* Name;
  Text Document;
  std::string Setup;   // puts the Cursor and the Highlight in place
  std::string Change;  // one user action
  bool CaretBack = true;  // undo puts the Cursor and the Highlight back as Setup left them
};

// Each kind of change: undo gives the text, the Cursor and the Highlight
// from before it and "not modified"; redo gives them as after it.
TEST(Undo, EveryKindOfChangeGoesBackAndForth) {
  const Text Sample = {"abcdef", "  ghijkl", "mnopqr", "stu"};
  const std::string Box = "key Alt+l\nframe\nkey 1\nframe\n";
  const KindCase cases[] = {
      {"typing a run", {"abc"}, Keys("Right"), "type xyz\nframe\n"},
      {"typing beyond the line's end", {"ab"}, Keys("End Right Right"), "type x\nframe\n"},
      {"overtype", {"abcd"}, Keys("Insert Right"), "type XY\nframe\n"},
      {"backspace in the line", {"a    bcd"}, Keys("Right Right Right Right Right"), Keys("Backspace")},
      {"backspace joins lines", {"ab", "cd"}, Keys("Down"), Keys("Backspace")},
      {"delete a character", {"abcd"}, Keys("Right"), Keys("Delete")},
      {"delete pulls the next line up", {"ab", "    cd"}, Keys("End Right Right"), Keys("Delete")},
      {"enter with indentation and trailing spaces", {"  abc  def"}, Keys("End Left Left Left"), Keys("Enter")},
      {"ctrl+y", {"a", "b", "c"}, Keys("Down Right"), Keys("Ctrl+y")},
      {"ctrl+y on the last line", {"a", "b"}, Keys("Down"), Keys("Ctrl+y")},
      {"tab", {"ab"}, Keys("Right"), Keys("Tab")},
      {"block right", Sample, Keys("Shift+Down Shift+Down"), Keys("Alt+]")},
      {"block left", {"  a", "  b", "c"}, Keys("Shift+Down"), Keys("Shift+Tab")},
      {"paste lines", Sample, "clipboard x\\r\\ny\\r\\n\n" + Keys("Down"), Keys("Ctrl+v")},
      {"paste in a line", Sample, "clipboard xy\n" + Keys("Right"), Keys("Ctrl+v")},
      {"paste over a highlight", Sample, "clipboard Q\n" + Keys("Shift+Right Shift+Right"), Keys("Ctrl+v")},
      {"cut a line block", Sample, Keys("Down Shift+Down Shift+Down"), Keys("Delete")},
      {"cut the whole text", Sample, Keys("Shift+Ctrl+End"), Keys("Delete")},
      {"cut a column block", Sample, MouseDrag(2, 1, 4, 2, true), Keys("Delete")},
      {"paste a column block", Sample, MouseDrag(2, 1, 4, 2, true) + Keys("Ctrl+Insert Ctrl+End End Right"),
       Keys("Shift+Insert")},
      {"paste lines from the internal buffer", Sample, Keys("Shift+Down Ctrl+Insert Down Down"),
       Keys("Shift+Insert")},
      {"a line drawn", {"ab", "cd"}, Keys("Right") + Box, Keys("Right")},
      {"a line drawn below the last line", {"ab"}, Keys("Right") + Box, Keys("Down")},
      {"alt + keypad", {"ab"}, Keys("Right"), "down Alt\nkey KP6 KP5\nframe\nup Alt\nframe\n"},
      {"change all", {"foo foo", "x", "afoo"}, "", ChangeTexts("foo", "longer") + Keys("a"), false},
      {"change all shorter", {"foo foo", "x", "afoo"}, "", ChangeTexts("foo", "") + Keys("a"), false},
      {"change all of mixed spellings, longer", {"Foo fOO", "x", "afoo FOO"}, "", ChangeTexts("foo", "quux") + Keys("a"),
       false},
      {"change all of mixed spellings, shorter", {"Foo fOO", "x", "afoo FOO"}, "", ChangeTexts("foo", "q") + Keys("a"),
       false},
      {"change one", {"foo foo", "x"}, "", ChangeTexts("foo", "ab") + Keys("y") + Keys("Esc"), false},
      {"a value evaluated", {"6*7", "1/4"}, Keys("Shift+End"), Keys("Ctrl+=")},
      {"a column block evaluated", {"1+1", "2*3", "9"}, MouseDrag(0, 0, 2, 2, true), Keys("Ctrl+=")},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOn(c.Document, c.Setup + "dump\n" + c.Change + "frame\ndump\n" + Undo + "dump\n" + Redo + "dump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    ASSERT_EQ(r.Dumps.size(), 4u);
    const Json &before = r.Dumps[0], &after = r.Dumps[1], &undone = r.Dumps[2], &redone = r.Dumps[3];
    EXPECT_NE(Lines(after), Lines(before)) << "the change changed nothing";
    EXPECT_EQ(Lines(undone), Lines(before));
    EXPECT_EQ(Lines(undone), c.Document);
    EXPECT_EQ(undone["modified"], false);
    if (c.CaretBack) {
      EXPECT_EQ(undone["cursor"], before["cursor"]);
      EXPECT_EQ(undone["highlight"], before["highlight"]);
    }
    EXPECT_EQ(Lines(redone), Lines(after));
    EXPECT_EQ(redone["cursor"], after["cursor"]);
    EXPECT_EQ(redone["modified"], true);
    EXPECT_EQ(Messages(redone), "");
  }
}

struct GroupCase {
  const char* Name;
  std::string Script;
  Text Expected;  // after the script's last undo
};

TEST(Undo, OneStepIsOneUserAction) {
  const GroupCase cases[] = {
      {"typed characters of one line over several frames are one step", "type ab\nframe\ntype cd\nframe\n" + Undo,
       {"xy"}},
      {"a move breaks the run", "type ab\nframe\n" + Keys("Left") + "type cd\nframe\n" + Undo, {"abxy"}},
      {"another key breaks the run", "type ab\nframe\n" + Keys("Enter") + "type cd\nframe\n" + Undo, {"ab", "xy"}},
      {"two undos go back past the break", "type ab\nframe\n" + Keys("Left") + "type cd\nframe\n" + Undo + Undo,
       {"xy"}},
      {"a paste is one step", "clipboard 1\\r\\n2\\r\\n3\n" + Keys("Ctrl+v") + Undo, {"xy"}},
      {"nothing left to undo does nothing", Undo + Undo, {"xy"}},
      {"nothing to redo does nothing", "type ab\nframe\n" + Redo, {"abxy"}},
      {"a new change drops the redo steps", "type ab\nframe\n" + Undo + Keys("End") + "type c\nframe\n" + Redo,
       {"xyc"}},
      {"undo, redo, undo", "type ab\nframe\n" + Undo + Redo + Undo, {"xy"}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOn({"xy"}, c.Script + "dump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Lines(r.Last()), c.Expected);
  }
}

// Saving marks the state that undo and redo report as not modified; a typed
// run does not reach across a save.
TEST(Undo, ModifiedFollowsTheSavedState) {
  std::string path = FreshFolder() + "doc.txt";
  WriteFile(path, "xy");
  std::string save = "key Alt+f\nframe\nkey s\nframe\n";
  RunResult r = RunScript({"--store", "1048576", path}, "frame\ntype a\nframe\n" + save + "type b\nframe\ndump\n" +
                                                            Undo + "dump\n" + Undo + "dump\n" + Redo + "dump\n" +
                                                            Redo + "dump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 5u);
  const Text lines[] = {{"abxy"}, {"axy"}, {"xy"}, {"axy"}, {"abxy"}};
  const bool modified[] = {true, false, true, false, true};
  for (size_t i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Lines(r.Dumps[i]), lines[i]);
    EXPECT_EQ(r.Dumps[i]["modified"], modified[i]);
  }
  EXPECT_EQ(ReadFile(path), "axy\r\n");
}

// Edits that bring the text back to the one saved leave it not modified,
// and then no recovery copy is kept at the end; an edit that changes
// nothing at all still counts as one, as before.
TEST(Undo, ModifiedFollowsTheTextBackToTheSavedOne) {
  struct Case {
    const char* Name;
    std::string Script;
    bool Modified;
  } cases[] = {
      {"a character typed and taken back", "key End\nframe\ntype x\nframe\n" + Keys("Backspace"), false},
      {"a character typed", "key End\nframe\ntype x\nframe\n", true},
      {"typed, taken back, another typed", "key End\nframe\ntype x\nframe\n" + Keys("Backspace") + "type y\nframe\n",
       true},
      {"a line split and joined again", Keys("Right Enter") + Keys("Backspace"), false},
      {"a byte deleted and typed again", Keys("Delete") + "type a\nframe\n", false},
      {"undone, redone, then taken back", "key End\nframe\ntype x\nframe\n" + Undo + Redo + Keys("Backspace"), false},
      {"Backspace at the start changes nothing", Keys("Backspace"), true},
      {"Tab at the end only moves", Keys("End Tab"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string program = FreshFolder();
    std::string recovery = program + "portable/recovery";
    ASSERT_TRUE(std::filesystem::create_directories(program + "portable"));
    std::string path = program + "doc.txt";
    WriteFile(path, "abc");
    RunResult r = RunScript({"--program-dir", program, path}, "frame\n" + c.Script + "dump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_EQ(d["modified"], c.Modified);
    EXPECT_EQ(d["title"], c.Modified ? "Yoz - *doc.txt" : "Yoz - doc.txt");
    bool copied = std::filesystem::exists(recovery) && !std::filesystem::is_empty(recovery);
    EXPECT_EQ(copied, c.Modified) << "a recovery copy at the end";
  }
}

// A text of more than 16 MiB is not compared after every step: taken back
// or not, an edit leaves it modified until it is saved.
TEST(Undo, ALargeTextStaysModifiedOnceEdited) {
  std::string path = FreshFolder() + "big.txt";
  WriteFile(path, Repeat(std::string(63, 'a') + "\n", 17 << 14));
  RunResult r = RunScript({path}, "frame\nkey End\nframe\ntype x\nframe\n" + Keys("Backspace") + "dump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["modified"], true);
  EXPECT_EQ(r.Last()["line_count"], 17 << 14);
}

// An undo or redo brings back trailing spaces on the Cursor's line as they
// were: the frame-end trim leaves a restored text alone, so undoing
// everything gives the loaded bytes, no step to redo is lost, and the title
// says whether the text is the one saved.
TEST(Undo, RestoredTrailingSpacesStayAndKeepTheStepsToRedo) {
  struct Stage {
    std::string Keys;
    Text Lines;
    bool Modified;
  };
  struct Case {
    const char* Name;
    std::string File;
    std::vector<Stage> Stages;
  } cases[] = {
      {"back at the loaded text",
       "abc ",
       {{"type Hello\n", {"Helloabc"}, true},
        {Undo + Keys("Right"), {"abc "}, false},
        {Redo, {"Helloabc"}, true},
        {Undo, {"abc "}, false}}},
      {"back at the saved text",
       "a\nb  ",
       {{"frame\ntype x\nframe\nkey Alt+f\nframe\nkey s\nframe\n", {"xa", "b  "}, false},
        {Keys("Ctrl+y"), {"b  "}, true},
        {Undo, {"xa", "b  "}, false},
        {Keys("Down"), {"xa", "b  "}, false},
        {Redo, {"b  "}, true},
        {Undo, {"xa", "b  "}, false},
        {Undo, {"a", "b  "}, true},
        {Redo + Redo, {"b  "}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string path = FreshFolder() + "doc.txt";
    WriteFile(path, c.File);
    std::string script;
    for (const Stage& stage : c.Stages) script += stage.Keys + "frame\ndump\n";
    RunResult r = RunScript({"--store", "1048576", path}, script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    ASSERT_EQ(r.Dumps.size(), c.Stages.size());
    for (size_t i = 0; i < c.Stages.size(); i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Lines(r.Dumps[i]), c.Stages[i].Lines);
      EXPECT_EQ(r.Dumps[i]["modified"], c.Stages[i].Modified);
    }
  }
}

// New and loading start an empty history: undo then changes nothing.
TEST(Undo, NewAndLoadingStartAnEmptyHistory) {
  std::string folder = FreshFolder();
  WriteFile(folder + "a.txt", "a");
  WriteFile(folder + "b.txt", "b");
  const std::string scripts[] = {
      "type x\nframe\nkey Alt+f\nframe\nkey n\nframe\n",                                      // New
      "type x\nframe\nkey Alt+f\nframe\nanswer " + folder + "b.txt\nkey o\nframe\n",         // Open
      "key Alt+f\nframe\nanswer " + folder + "b.txt\nkey o\nframe\ntype x\nframe\nkey F2\nframe\n",  // F2
  };
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    RunResult r = RunScript({"--store", "1048576", folder + "a.txt"}, "frame\n" + script + "dump\n" + Undo + "dump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Lines(r.Dumps[1]), Lines(r.Dumps[0]));
    EXPECT_EQ(r.Dumps[1]["modified"], false);
  }
}

// With a small store the history holds little: the oldest steps go first,
// and a change larger than the whole bound empties it with one message
// but is still made.
TEST(Undo, TheHistoryKeepsToItsBound) {
  // Each step keeps the 100000-byte line; about ten fit in the bound of a
  // 1 MiB store.
  std::string script;
  for (int i = 0; i < 15; i++) script += "type x\nkey Home\nframe\n";
  for (int i = 0; i < 15; i++) script += Undo;
  script += "dump\n";
  for (int i = 0; i < 15; i++) script += Redo;
  script += "dump\n";
  RunResult r = RunOn({std::string(100000, 'a')}, script);
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::string undone = Lines(r.Dumps[0])[0];
  size_t left = undone.find('a');
  EXPECT_GT(left, 0u) << "the oldest steps were kept";
  EXPECT_LT(left, 15u) << "the newest steps were not undone";
  EXPECT_EQ(undone.substr(left), std::string(100000, 'a'));
  EXPECT_EQ(Lines(r.Dumps[1])[0], std::string(15, 'x') + std::string(100000, 'a'));
  EXPECT_EQ(Messages(r.Dumps[1]), "");

  // A Change all is kept by its occurrences, not by its lines: over 45000
  // lines, whose copy would take more than the whole bound of a 256 KiB
  // store, it is undone and redone, each spelling back in its place.
  Text lines(45000, "q");
  lines[7] = "Q";
  RunResult all = RunOn(lines, ChangeTexts("q", "ww") + Keys("a") + "dump\n" + Undo + "dump\n" + Redo + "dump\n",
                        "262144");
  ASSERT_EQ(all.Status, 0) << all.Err;
  ASSERT_EQ(all.Dumps.size(), 3u);
  EXPECT_EQ(Lines(all.Dumps[0]), Text(45000, "ww"));
  EXPECT_EQ(Lines(all.Dumps[1]), lines);
  EXPECT_EQ(Lines(all.Dumps[2]), Text(45000, "ww"));
  EXPECT_EQ(Messages(all.Dumps[2]), "");

  // 100000 one-byte occurrences: their offsets alone take more than that
  // bound.
  Text many(1000, std::string(100, 'q'));
  RunResult big = RunOn(many, "type z\nframe\n" + ChangeTexts("q", "w") + Keys("a") + "dump\n" + Undo + "dump\n" +
                                "type y\nframe\n" + Undo + "dump\n", "262144");
  ASSERT_EQ(big.Status, 0) << big.Err;
  ASSERT_EQ(big.Dumps.size(), 3u);
  Text changed(1000, std::string(100, 'w'));
  changed[0] = "z" + changed[0];
  EXPECT_EQ(Lines(big.Dumps[0]), changed);
  EXPECT_EQ(Messages(big.Dumps[0]), "This change is too large to be undone: the undo history was emptied.\n");
  EXPECT_EQ(Lines(big.Dumps[1]), changed) << "nothing before the large change can be undone";
  EXPECT_EQ(big.Dumps[1]["modified"], true);
  EXPECT_EQ(Lines(big.Dumps[2]), changed) << "later changes are undone again";
  EXPECT_EQ(Messages(big.Dumps[2]), Messages(big.Dumps[0])) << "said once";
}

}  // namespace
