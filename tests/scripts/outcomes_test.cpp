// What the status line says after keys whose outcome would otherwise pass
// unseen, and the keys a newcomer tries first, through the headless driver.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Text = std::vector<std::string>;

std::string FindText(const std::string& text) { return "key Alt+s\nframe\nkey f\nframe\ntype " + text + "\nkey Enter\nframe\n"; }

struct OutcomeCase {
  const char* Name;
  Text Document;
  std::string Script;
  std::string Status;                                  // the status line starts with it
  std::optional<Text> Lines = std::nullopt;            // the document after, when it matters
  std::optional<std::string> Clipboard = std::nullopt;  // the system clipboard after
};

void Check(const OutcomeCase& c) {
  SCOPED_TRACE(c.Name);
  RunResult r = RunOnDocument(c.Document, c.Script);
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& d = r.Last();
  std::string status = Bytes(d["status"]);
  EXPECT_EQ(status.substr(0, c.Status.size()), c.Status) << status;
  if (c.Lines) EXPECT_EQ(Lines(d), *c.Lines);
  if (c.Clipboard) EXPECT_EQ(d["clipboard"].is_null() ? "<none>" : Bytes(d["clipboard"]), *c.Clipboard);
  EXPECT_TRUE(d["messages"].empty()) << d["messages"];
}

TEST(Outcomes, TheStatusLineSaysWhatWouldPassUnseen) {
  const Text three = {"one", "two", "three"};
  const OutcomeCase cases[] = {
      {"F3 with no other occurrence", {"x foo y"}, FindText("foo") + "key F3", "No more: foo "},
      {"Alt+F3 the same", {"x foo y"}, FindText("foo") + "key Alt+F3", "No more: foo "},
      {"F3 that finds another says nothing", {"foo foo"}, FindText("foo") + "key F3", "1:1:1 "},
      {"undo", three, "type ab\nframe\nkey Ctrl+z", "Undone ", three},
      {"redo", three, "type ab\nframe\nkey Ctrl+z\nframe\nkey Ctrl+Shift+z", "Redone ", Text{"abone", "two", "three"}},
      {"nothing to undo", three, "key Ctrl+z", "Nothing to undo "},
      {"nothing to redo", three, "key Ctrl+Shift+z", "Nothing to redo "},
      {"Delete cutting lines", three, "key Shift+Down Delete", "Cut 2 lines ", Text{"three"}},
      {"Delete cutting characters", three, "key Shift+Right Shift+Right Delete", "Cut 2 characters ",
       Text{"e", "two", "three"}},
      {"Alt+G past the end", three, "key Alt+g\nframe\ntype 99\nkey Enter", "Line 99 is past the end: went to line 3 "},
      {"Alt+G within says nothing", three, "key Alt+g\nframe\ntype 2\nkey Enter", "1:2:3 "},
      {"Ctrl+Q", three, "key Ctrl+q", "Exit: Alt+F X "},
      {"Ctrl+W", three, "key Ctrl+w", "Close: Yoz edits one file; Alt+F N starts a new one "},
      {"Ctrl+N", three, "key Ctrl+n", "New: Alt+F N "},
  };
  for (const OutcomeCase& c : cases) Check(c);

  // A document without a name: Ctrl+S asks for one.
  RunResult r = RunScript({}, "type x\nanswer cancel\nkey Ctrl+s\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["status"]).rfind("Not saved ", 0), 0u) << Bytes(r.Last()["status"]);
  EXPECT_EQ(r.Last()["modified"], true);
}

// Ctrl+X, Ctrl+A, Ctrl+F and Ctrl+O act as in other programs.
TEST(Outcomes, CommonKeysActAsElsewhere) {
  const Text three = {"one", "two", "three"};
  const OutcomeCase cases[] = {
      {"Ctrl+X cuts to the system clipboard", {"abc def"}, "key Shift+Right Shift+Right Shift+Right Ctrl+x",
       "Cut 3 characters ", Text{" def"}, "abc"},
      {"Ctrl+X of whole lines", three, "key Down Shift+Down Ctrl+x", "Cut 2 lines ", Text{"one"},
       "two\r\nthree\r\n"},
      {"Ctrl+X with nothing highlighted", three, "clipboard keep\nkey Ctrl+x", "Nothing is highlighted to cut ", three,
       "keep"},
      {"Ctrl+A then Ctrl+C: the whole document", three, "key Ctrl+a Ctrl+c", "Copied 3 lines ", three,
       "one\r\ntwo\r\nthree\r\n"},
      {"Ctrl+A then Delete", three, "key Ctrl+a Delete", "Cut 3 lines ", Text{""}},
  };
  for (const OutcomeCase& c : cases) Check(c);

  RunResult r = RunOnDocument(three, "key Ctrl+f\nframe\ntype two\nkey Enter");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["mode_name"], "normal");
  EXPECT_EQ(r.Last()["cursor"], At(1, 0));
  EXPECT_EQ(Bytes(r.Last()["search"]), "two");

  std::string other = FreshFolder() + "other.txt";
  WriteFile(other, "other text\n");
  r = RunOnDocument(three, "answer " + other + "\nkey Ctrl+o");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Last()), Text{"other text"});
  EXPECT_EQ(Bytes(r.Last()["file"]), other);
}

}  // namespace
