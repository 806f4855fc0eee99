// Highlight transfers through the headless driver: Ctrl+C and Ctrl+V with
// the system clipboard, Ctrl+Insert and Shift+Insert with the
// InternalBuffer, Delete as a cut, and refusals of what would not fit.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Text = std::vector<std::string>;

// The third line is only two characters long, so a block or a Cursor at column 2 or beyond on its
// neighbours lies past its end. Several cases use this to show how short lines are filled.
const Text Sample = {"line zero", "line one is longer", "l2", "last line here"};

// One table row. The defaults describe a paste that succeeded: no highlight left, text modified,
// no column block. Initialisation goes by position, so a copy, which must end with Modified false,
// has to spell out the members before it, even those it leaves at nullopt or false.
struct TransferCase {
  const char* Name;
  Text Document;
  std::string Script;
  Text Expected;
  int Line, Column;
  std::optional<std::string> Clipboard = std::nullopt;  // the system clipboard after; nullopt: none
  std::optional<Text> Internal = std::nullopt;           // the InternalBuffer's rows, when they matter
  // Compared only when Internal is given; on its own it checks nothing.
  bool ColumnFlag = false;
  const char* Highlight = "none";
  bool Modified = true;
};

void Check(const TransferCase& c) {
  SCOPED_TRACE(c.Name);
  RunResult r = RunOnDocument(c.Document, c.Script);
  // A null outcome leaves nothing to compare, so the case ends there and the table goes on with
  // the next one.
  const Json* outcome = CheckOutcome(r, c.Expected, c.Line, c.Column);
  if (!outcome) return;
  const Json& d = *outcome;
  if (c.Clipboard)
    EXPECT_EQ(d["clipboard"].is_null() ? "<none>" : Bytes(d["clipboard"]), *c.Clipboard);
  else
    EXPECT_TRUE(d["clipboard"].is_null());
  // Three states are told apart: nullopt skips the buffer, Text{} means no copy was ever made and
  // expects a row count of -1, and Text{""} means a copy of one empty row and expects 1.
  if (c.Internal) {
    Text rows;
    for (const Json& row : d["internal"]["rows_text"]) rows.push_back(Bytes(row));
    EXPECT_EQ(rows, *c.Internal);
    // Every copy makes at least one row; none means nothing was copied yet.
    EXPECT_EQ(d["internal"]["rows"], c.Internal->empty() ? -1 : static_cast<int>(c.Internal->size()));
    EXPECT_EQ(d["internal"]["column"], c.ColumnFlag);
  }
  EXPECT_EQ(d["highlight"]["state"], c.Highlight);
  EXPECT_EQ(d["modified"], c.Modified);
  // A transfer that works shows no message, so a refusal fails the case even if text and Cursor
  // happen to match.
  EXPECT_TRUE(d["messages"].empty()) << d["messages"];
}

TEST(Clipboard, CtrlCCopiesWhatIsHighlighted) {
  const TransferCase cases[] = {
      {"two characters from column 3, no line end", Sample, "key Right Right Right Shift+Right Shift+Right Ctrl+c",
       Sample, 0, 5, "e ", std::nullopt, false, "extending", false},
      {"line 1 column 5 to line 3 column 0: three lines whole", Sample,
       "key Down Right Right Right Right Right Shift+Down Shift+Down Shift+Home Ctrl+c", Sample, 3, 0,
       "line one is longer\r\nl2\r\nlast line here\r\n", std::nullopt, false, "extending", false},
      {"upwards the same", Sample, "key Down Down Down Shift+Up Shift+Up Ctrl+c", Sample, 1, 0,
       "line one is longer\r\nl2\r\nlast line here\r\n", std::nullopt, false, "extending", false},
      {"a span reaches only as far as its line", Sample, "key Down Down Right Shift+End Shift+Right Shift+Right Ctrl+c",
       Sample, 2, 4, "2", std::nullopt, false, "extending", false},
      {"a column block goes as its rows, short lines filled, CR LF between them", Sample,
       MouseDrag(2, 1, 4, 2, true) + "key Ctrl+c", Sample, 3, 6, "ne on\r\n     \r\nst li", std::nullopt, false,
       "fixed", false},
      {"a one-line column block goes as its one row", Sample, MouseDrag(2, 1, 4, 0, true) + "key Ctrl+c", Sample, 1, 6,
       "ne on", std::nullopt, false, "fixed", false},
      {"no highlight: the clipboard stays", Sample, "clipboard keep\nkey Ctrl+c", Sample, 0, 0, "keep",
       std::nullopt, false, "none", false},
  };
  for (const TransferCase& c : cases) Check(c);
}

TEST(Clipboard, CtrlVTurnsCarriageReturnsIntoLinesAndKeepsTheCursor) {
  const TransferCase cases[] = {
      {"CR LF text goes in as whole lines before the Cursor's line, exactly its lines", CountingLines(12),
       "clipboard a\\r\\nbb\\r\\n cc\\r\\n\nkey Ctrl+End Up Ctrl+v",
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "bb", " cc", "10", "11"}, 10, 2,
       "a\r\nbb\r\n cc\r\n"},
      {"two whole lines copied and pasted at a line start: those two lines, nothing more", Sample,
       "key Shift+Down Ctrl+c Down Down Ctrl+v",
       {"line zero", "line one is longer", "l2", "line zero", "line one is longer", "last line here"}, 3, 0,
       "line zero\r\nline one is longer\r\n"},
      {"one line with its line end is a whole line, wherever the Cursor stands", {"abcd"},
       "clipboard xy\\r\\n\nkey Right Right Ctrl+v", {"xy", "abcd"}, 0, 2, "xy\r\n"},
      {"a lone CR at the end ends the last line too", {"ab"}, "clipboard x\\ry\\r\nkey Ctrl+v", {"x", "y", "ab"}, 0,
       0, "x\ry\r"},
      {"a line end alone is one empty line", {"ab"}, "clipboard \\r\\n\nkey Ctrl+v", {"", "ab"}, 0, 0, "\r\n"},
      {"LF, CR LF and a lone CR each end one line", {"abcd"}, "clipboard x\\ny\\r\\nz\\rw\nkey Right Right Ctrl+v",
       {"x", "y", "z", "w", "abcd"}, 0, 2, "x\ny\r\nz\rw"},
      {"LF only, as other Linux programs copy", {"ab"}, "clipboard x\\ny\\n\nkey Ctrl+v", {"x", "y", "ab"}, 0, 0,
       "x\ny\n"},
      {"a tab and control bytes stay", {"abcd"}, "clipboard \\tx\\x01\\x1b\nkey Right Ctrl+v",
       {"a\tx\x01\x1b" "bcd"}, 0, 1, "\tx\x01\x1b"},
      {"beyond the line's end the line is filled first", {"ab"}, "clipboard x\nkey End Right Right Ctrl+v",
       {"ab  x"}, 0, 4, "x"},
      {"a lone CR ends a line; text after the last CR is a line", {"ab"}, "clipboard x\\ry\nkey Right Ctrl+v",
       {"x", "y", "ab"}, 0, 1, "x\ry"},
      {"the highlight goes, its text stays", {"abcd"}, "clipboard x\nkey Shift+Right Shift+Right Ctrl+v",
       {"abxcd"}, 0, 2, "x"},
      {"nothing on the clipboard: nothing happens", {"abcd"}, "key Shift+Right Ctrl+v", {"abcd"}, 0, 1,
       std::nullopt, std::nullopt, false, "extending", false},
  };
  for (const TransferCase& c : cases) Check(c);
}

TEST(Clipboard, ALongPasteCountsEveryLineEndAndTab) {
  // Long enough that the counting runs over many blocks of sixteen bytes.
  std::string text, escaped;
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; i++) {
    std::string number = std::to_string(i);
    text += "\t" + number + (i % 2 ? "\r\n" : "\r");
    escaped += "\\t" + number + (i % 2 ? "\\r\\n" : "\\r");
    lines.push_back("\t" + number);
  }
  lines.push_back("end");  // the text ends in a line end: no empty line before this one
  RunResult r = RunScript({}, "type end\nkey Home\nclipboard " + escaped + "\nkey Ctrl+v\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Last()), lines);
  EXPECT_EQ(Bytes(r.Last()["clipboard"]), text);
}

TEST(Clipboard, InternalBufferCopiesAndPastesEachShape) {
  const Text block = {"ne on", "     ", "st li"};
  // No case here sets Clipboard, so each also checks that the InternalBuffer keys leave the system
  // clipboard empty. The shape decides the paste: column rows go into successive lines at the
  // Cursor's column, a line block goes in before the Cursor's line, and a span goes into the line.
  // For "c" with the Cursor at column 3, two spaces are filled in first, giving "c  a".
  const TransferCase cases[] = {
      {"a mouse-made column block: rows of its width, short lines filled", Sample,
       MouseDrag(2, 1, 4, 2, true) + "key Ctrl+Insert", Sample, 3, 6, std::nullopt, block, true, "fixed", false},
      {"pasted at line 3 column 0: its rows go into lines 3, 4 and 5, appended", Sample,
       MouseDrag(2, 1, 4, 2, true) + "key Ctrl+Insert Ctrl+End Home Home Shift+Insert",
       {"line zero", "line one is longer", "l2", "ne onlast line here", "     ", "st li"}, 3, 0, std::nullopt,
       block, true},
      {"pasted beyond the lines' ends: each line is filled up to the column", {"a", "b", "c", "d"},
       MouseDrag(0, 0, 0, 1, true) + "key Ctrl+Insert Ctrl+Home Down Down Right Right Right Shift+Insert",
       {"a", "b", "c  a", "d  b"}, 2, 3, std::nullopt, Text{"a", "b"}, true},
      {"a line block goes in as whole lines before the Cursor's line", Sample,
       "key Shift+Down Ctrl+Insert Down Down Shift+Insert",
       {"line zero", "line one is longer", "l2", "line zero", "line one is longer", "last line here"}, 3, 0,
       std::nullopt, Text{"line zero", "line one is longer"}},
      {"a span goes into the line at the Cursor", Sample,
       "key Right Shift+Right Shift+Right Ctrl+Insert Down Down End Right Shift+Insert",
       {"line zero", "line one is longer", "l2 in", "last line here"}, 2, 3, std::nullopt, Text{"in"}},
      {"Ctrl+Insert with no highlight empties the buffer", Sample,
       "key Shift+Right Ctrl+Insert Right Ctrl+Insert Shift+Insert", Sample, 0, 2, std::nullopt, Text{""}},
      {"Shift+Insert before any copy changes no text but marks it modified", Sample,
       "key Shift+Right Shift+Insert", Sample, 0, 1, std::nullopt, Text{}},
  };
  for (const TransferCase& c : cases) Check(c);
}

// Each transfer says on the status line how many lines it moved.
TEST(Clipboard, TransfersSayHowManyLines) {
  const struct {
    const char* Name;
    std::string Script;
    const char* Status;
  } cases[] = {
      {"Ctrl+C of a span", "key Shift+Right Ctrl+c", "Copied 1 line "},
      {"Ctrl+C of three lines", "key Down Shift+Down Shift+Down Ctrl+c", "Copied 3 lines "},
      {"Ctrl+V", "clipboard a\\r\\nbb\\r\\n\nkey Ctrl+v", "Pasted 2 lines "},
      {"Ctrl+C of a column block", MouseDrag(2, 1, 4, 2, true) + "key Ctrl+c", "Copied 3 lines "},
      {"Ctrl+Insert and Shift+Insert", "key Shift+Down Ctrl+Insert Down Down Shift+Insert", "Pasted 2 lines "},
      {"Ctrl+Insert", "key Shift+Down Shift+Down Ctrl+Insert", "Copied 3 lines "},
      {"nothing to paste says nothing", "key Ctrl+v", "1:1:4 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnDocument(Sample, c.Script + "\nframe\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::string status = Bytes(r.Last()["status"]), want = c.Status;
    EXPECT_EQ(status.substr(0, want.size()), want) << status;
  }
}

TEST(Clipboard, DeleteCutsTheHighlightIntoTheInternalBuffer) {
  const Text block = {"ne on", "     ", "st li"};
  // Cutting columns 2 to 6 turns "line one is longer" into "lie is longer" and leaves "l2"
  // untouched. Pasting the block back restores the two long lines, but "l2" gains the five fill
  // spaces. After a line block is cut, the Cursor goes to the first nonblank of the line that
  // follows, or of the new last line. An empty span counts as no highlight, so plain Delete
  // removes "a" and the buffer stays uncopied.
  const TransferCase cases[] = {
      {"a column block: its columns go, the Cursor stays", Sample, MouseDrag(2, 1, 4, 2, true) + "key Delete",
       {"line zero", "lie is longer", "l2", "lane here"}, 3, 6, std::nullopt, block, true},
      {"and pasted back at its corner it is whole again", Sample,
       MouseDrag(2, 1, 4, 2, true) + "key Delete Up Up Home Right Right Shift+Insert",
       {"line zero", "line one is longer", "l2     ", "last line here"}, 1, 2, std::nullopt,
       block, true},
      {"a line block of the whole text leaves one empty line", Sample, "key Shift+Ctrl+End Delete", {""}, 0, 0,
       std::nullopt, Sample},
      {"a line block: the Cursor goes to the next line's indentation", {"a", "b", "  c", "d"},
       "key Shift+Down Delete", {"  c", "d"}, 0, 2, std::nullopt, Text{"a", "b"}},
      {"a line block at the end: the Cursor goes to the new last line", {"a", " b", "c", "d"},
       "key Down Down Shift+Down Delete", {"a", " b"}, 1, 1, std::nullopt, Text{"c", "d"}},
      {"a span: its bytes go, the Cursor to its start", Sample, "key End Shift+Left Shift+Left Delete",
       {"line ze", "line one is longer", "l2", "last line here"}, 0, 7, std::nullopt, Text{"ro"}},
      {"a span beyond the line's end removes nothing", {"ab"},
       "key End Right Right Shift+Right Shift+Right Delete", {"ab"}, 0, 6, std::nullopt, Text{""}},
      {"an empty span is no highlight: plain Delete", {"abc"}, "key Shift+Right Shift+Left Delete", {"bc"}, 0, 0,
       std::nullopt, Text{}},
  };
  for (const TransferCase& c : cases) Check(c);
}

// ---- Capacity --------------------------------------------------------------

// A store of 262,144 bytes: the text and the ScratchArea hold 131,072 each.
const std::string SmallStore = "300000";
// These texts are compared in full. The 131072 here and in BlockTooBig follows from SmallStore, so
// they must change together.
const std::string PasteTooBig =
    "The pasted text does not fit: its text may hold at most 131072 bytes. Nothing was pasted.";
const std::string PasteTooManyLines =
    "The pasted text does not fit: it may hold at most 4194303 lines. Nothing was pasted.";
// The size is that of the wide block below: 70,001 cells in two rows make 140,002 bytes. The
// outcome tells a refused copy from a refused cut.
std::string BlockTooBig(const std::string& outcome) {
  return "The highlighted block is too big: it is 140002 bytes and the copy buffer holds at most 131072. " +
         outcome;
}

// The last dump, after the refused transfer, shows the same state as the
// one before it, and the one message that was shown.
void ExpectRefused(const RunResult& r, const std::string& message) {
  // Needs at least two dumps, or the index would wrap below zero; the caller asserts that first.
  const Json &before = r.Dumps[r.Dumps.size() - 2], &after = r.Last();
  for (const char* member : {"lines", "cursor", "highlight", "internal", "clipboard", "line_count", "modified"})
    EXPECT_EQ(after[member], before[member]) << member;
  // Messages add up over a run, so one more than before means the refusal was shown once. The
  // assertion also stops the function before back() could read an empty list.
  ASSERT_EQ(after["messages"].size(), before["messages"].size() + 1);
  EXPECT_EQ(after["messages"].back()[0], "Yoz");
  EXPECT_EQ(after["messages"].back()[1], message);
}

TEST(Capacity, TransfersThatWouldNotFitAreRefusedWhole) {
  // The first paste would make 70,001 + 61,073 = 131,074 bytes, two over the limit, and the
  // two-line one 131,075. The line block copies all 70,001 bytes, which fits the buffer but would
  // double the text. With fill, the copied block is only two by two, yet pasting at column 66,000
  // of "ab" would stretch that line to 66,002 bytes, and the text to 132,002 before its second
  // row.
  const Text fill = {std::string(66000, 'x'), "ab"};
  const Text big = {std::string(70000, 'x'), "y"};
  // End, down and home make a block from line 0 column 70000 to line 1
  // column 0; the right button makes it a column block 70,001 cells wide.
  const std::string wide = "key End Shift+Down Shift+Home\nframe\nbutton right down\nframe\nbutton right up\nframe\n";
  struct Case {
    const char* Name;
    Text Document;
    std::string Before, Refused;  // keys that set up the case, and the refused transfer
    std::string Message;
  };
  const Case cases[] = {
      {"Ctrl+V of more than the text holds", big, "clipboard " + std::string(61073, 'z') + "\nkey Down",
       "key Ctrl+v", PasteTooBig},
      {"Ctrl+V of lines that hold too many bytes", big,
       "clipboard " + std::string(30537, 'z') + "\\r\\n" + std::string(30537, 'z') + "\nkey Down", "key Ctrl+v",
       PasteTooBig},
      {"Shift+Insert of a line block", big, "key Shift+Down Shift+End Ctrl+Insert Up", "key Shift+Insert",
       PasteTooBig},
      {"Shift+Insert of a column block into lines filled far beyond their ends", fill,
       "key Shift+Down Shift+Right\nframe\nbutton right down\nframe\nbutton right up\nframe\n"
       "key Ctrl+Insert Up End Down",
       "key Shift+Insert", PasteTooBig},
      {"Ctrl+Insert of a column block wider than the buffer", big, wide, "key Ctrl+Insert",
       BlockTooBig("Nothing was copied.")},
      {"Delete of a column block wider than the buffer", big, wide, "key Delete",
       BlockTooBig("Nothing was cut.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The script dumps once, between setup and transfer; the second dump comes from RunOnDocument,
    // which is why two are expected.
    RunResult r = RunOnDocument(c.Document, c.Before + "\nframe\ndump\n" + c.Refused, {"--store", SmallStore});
    ASSERT_EQ(r.Status, 0) << r.Err;
    ASSERT_EQ(r.Dumps.size(), 2u);
    // ExpectRefused only compares the two dumps with each other; this also shows that the setup
    // left the document unchanged.
    EXPECT_EQ(Lines(r.Dumps[1]), c.Document);
    ExpectRefused(r, c.Message);
  }
}

TEST(Capacity, APasteOfMoreLinesThanTheTableHoldsIsRefusedWhole) {
  // 4,194,000 lines: a paste of 303 more fits, one more does not (each
  // clipboard text ends in a line end, so it is that many whole lines).
  std::string path = FreshFolder() + "lines.txt", text;
  for (int i = 0; i < 4193999; i++) text += "a\n";
  WriteFile(path, text + "a");
  std::string crs;
  for (int i = 0; i < 302; i++) crs += "\\r";
  // One dump only: the document is large.
  RunResult r = RunScript({"--store", "16777216", path},
                          "clipboard \\r\\r" + crs + "\nkey Ctrl+v\nframe\nclipboard x\\r" + crs +
                              "\nkey Ctrl+v\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& d = r.Last();
  EXPECT_EQ(d["line_count"], 4194303);
  EXPECT_EQ(Bytes(d["lines"][0]), "x");
  EXPECT_EQ(Bytes(d["lines"][303]), "a");
  EXPECT_EQ(d["messages"], Json::array({Json::array({"Yoz", PasteTooManyLines})}));
}

}  // namespace
