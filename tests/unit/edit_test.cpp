// The checked document edits: what each does, and that an edit that would
// pass a capacity is refused whole, with a refusal kept for the user, the
// document untouched.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/edit.h"
#include "document/refusals.h"
#include "document/text_store.h"
#include "core_fixture.h"
#include "harness.h"

namespace {

using Lines = std::vector<std::string>;

ByteRun BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size())};
}

// A document on a block of 64 KiB: 32 KiB of text.
class EditTest : public CoreTest {
 protected:
  Lines Get() {
    EXPECT_EQ(CheckTextStore(), nullptr);
    return DocumentLines();
  }
  // The refusals kept since the last call, oldest first.
  Lines Refusals() {
    Lines texts;
    for (std::string text; TakeRefusal(text);) texts.push_back(text);
    return texts;
  }
};

TEST_F(EditTest, ReplaceInLinePadsBeyondTheEndAndCutsTheRemovalAtIt) {
  SetDocumentLines({"abcdef", "xyz"});
  std::string two = "12", none;
  EXPECT_TRUE(ReplaceInLine(0, 1, 2, BytesOf(two)));  // same length
  EXPECT_EQ(Get(), (Lines{"a12def", "xyz"}));
  EXPECT_TRUE(ReplaceInLine(0, 0, 4, BytesOf(two)));  // shorter
  EXPECT_EQ(Get(), (Lines{"12ef", "xyz"}));
  EXPECT_TRUE(ReplaceInLine(1, 5, 3, BytesOf(two)));  // beyond the end: spaces first, nothing to remove
  EXPECT_EQ(Get(), (Lines{"12ef", "xyz  12"}));
  EXPECT_TRUE(ReplaceInLine(1, 2, 99, BytesOf(none)));  // removal cut at the line's end
  EXPECT_EQ(Get(), (Lines{"12ef", "xy"}));
}

TEST_F(EditTest, InsertAndRemoveLinesAnywhere) {
  SetDocumentLines({"b", "d"});
  std::string a = "a", c = "c", e = "e", f = "";
  ByteRun first[] = {BytesOf(a)}, middle[] = {BytesOf(c)}, last[] = {BytesOf(e), BytesOf(f)};
  EXPECT_TRUE(InsertLines(0, first, 1));
  EXPECT_TRUE(InsertLines(2, middle, 1));
  EXPECT_TRUE(InsertLines(LineCount, last, 2));
  EXPECT_EQ(Get(), (Lines{"a", "b", "c", "d", "e", ""}));
  RemoveLines(1, 2);
  EXPECT_EQ(Get(), (Lines{"a", "d", "e", ""}));
  RemoveLines(2, 99);  // as many as exist
  EXPECT_EQ(Get(), (Lines{"a", "d"}));
  RemoveLines(0, 2);  // every line: one empty line stays
  EXPECT_EQ(Get(), (Lines{""}));
}

TEST_F(EditTest, IndentAndCutLineStartsMoveOnlyTheirLines) {
  SetDocumentLines({"top", "", "  a", "b", "end"});
  EXPECT_TRUE(IndentLines(1, 3, 2));
  EXPECT_EQ(Get(), (Lines{"top", "  ", "    a", "  b", "end"}));
  CutLineStarts(1, 3, [](int32_t line) { return line == 2 ? 3 : 99; });
  EXPECT_EQ(Get(), (Lines{"top", "", " a", "", "end"}));
}

// Every edit that grows the document past a capacity: refused, the
// document as it was, one message saying which capacity.
TEST_F(EditTest, AnEditThatDoesNotFitIsRefusedWhole) {
  const int32_t capacity = TextCapacity;
  std::string big(static_cast<size_t>(capacity) - 10, 'x'), eleven(11, 'y'), one = "z";
  struct Case {
    const char* Name;
    std::function<bool()> Edit;
    const char* Message;
  };
  std::vector<ByteRun> manyLines(static_cast<size_t>(MaxLineCount), ByteRun{nullptr, 0});
  ByteRun elevenRun[] = {BytesOf(eleven)};
  const char* full = "The document is full: its text may hold at most 32768 bytes. The edit was not made.";
  const char* lines = "The document is full: it may hold at most 4194303 lines. The edit was not made.";
  Case cases[] = {
      {"replace", [&] { return ReplaceInLine(1, 0, 0, BytesOf(eleven)); }, full},
      // 10 spaces and a byte: one more than the room left.
      {"replace padding", [&] { return ReplaceInLine(1, 10, 0, BytesOf(one)); }, full},
      {"insert lines", [&] { return InsertLines(1, elevenRun, 1); }, full},
      {"indent", [&] { return IndentLines(0, 1, 6); }, full},
      {"too many lines", [&] { return InsertLines(0, manyLines.data(), MaxLineCount); }, lines},
  };
  for (const Case& c : cases) {
    SetDocumentLines({big, ""});
    Refusals();
    EXPECT_FALSE(c.Edit()) << c.Name;
    EXPECT_EQ(Get(), (Lines{big, ""})) << c.Name;
    EXPECT_EQ(Refusals(), Lines{c.Message}) << c.Name;
  }
}

TEST_F(EditTest, SetDocumentTextRefusesATextOrLineCountTooBig) {
  SetDocumentLines({"keep", "me"});
  std::string tooBig(static_cast<size_t>(TextCapacity) + 1, 'x');
  ByteRun text[] = {BytesOf(tooBig)};
  EXPECT_FALSE(SetDocumentText(text, 1));
  std::vector<ByteRun> tooMany(static_cast<size_t>(MaxLineCount) + 1, ByteRun{nullptr, 0});
  EXPECT_FALSE(SetDocumentText(tooMany.data(), MaxLineCount + 1));
  EXPECT_EQ(Get(), (Lines{"keep", "me"}));
  EXPECT_EQ(Refusals().size(), 2u);
  // The largest that fit are taken; no lines at all is one empty line.
  std::string exact(static_cast<size_t>(TextCapacity), 'x');
  ByteRun whole[] = {BytesOf(exact)};
  EXPECT_TRUE(SetDocumentText(whole, 1));
  EXPECT_EQ(TextLength(), TextCapacity);
  EXPECT_TRUE(SetDocumentText(nullptr, 0));
  EXPECT_EQ(Get(), (Lines{""}));
}

}  // namespace
