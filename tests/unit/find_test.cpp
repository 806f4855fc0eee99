// The search rules against plain references: the pattern scanner, find
// next and find previous, and Change all with its two ways of pairing up
// overlapping occurrences; random short documents catch what tables miss.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/frame.h"
#include "dialogs/find.h"
#include "document/edit.h"
#include "document/text_search.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "core_fixture.h"
#include "harness.h"
#include "platform/headless/headless.h"

namespace {

using Text = std::vector<std::string>;

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool IsWord(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool SameAt(const std::string& line, size_t at, const std::string& text, bool fold) {
  if (at + text.size() > line.size()) return false;
  for (size_t i = 0; i < text.size(); i++)
    if (fold ? Fold(line[at + i]) != Fold(text[i]) : line[at + i] != text[i]) return false;
  return true;
}

// An occurrence by the rules of find: folded unless exact, whole words when
// exact.
bool OccursAt(const std::string& line, long at, const std::string& text, bool exact) {
  if (at < 0 || !SameAt(line, static_cast<size_t>(at), text, !exact)) return false;
  if (!exact) return true;
  size_t end = static_cast<size_t>(at) + text.size();
  return !(at > 0 && IsWord(line[at - 1])) && !(end < line.size() && IsWord(line[end]));
}

struct Found {
  bool Ok;
  int Line, Column;
};

// Line by line from the Cursor column + 1, wrapping, the starting line
// searched once more in full.
Found ReferenceNext(const Text& doc, int line, int column, const std::string& text, bool exact) {
  if (text.empty()) return {false, 0, 0};
  int n = static_cast<int>(doc.size());
  for (int step = 0; step <= n; step++) {
    int l = (line + step) % n;
    long from = step == 0 ? column + 1L : 0;
    for (long c = from; c + static_cast<long>(text.size()) <= static_cast<long>(doc[l].size()); c++)
      if (OccursAt(doc[l], c, text, exact)) return {true, l, static_cast<int>(c)};
  }
  return {false, 0, 0};
}

// Leftwards from an end at the Cursor column, wrapping the other way.
Found ReferencePrevious(const Text& doc, int line, int column, const std::string& text, bool exact) {
  if (text.empty()) return {false, 0, 0};
  int n = static_cast<int>(doc.size());
  for (int step = 0; step <= n; step++) {
    int l = ((line - step) % n + n) % n;
    long end = step == 0 ? std::min<long>(column, static_cast<long>(doc[l].size())) : static_cast<long>(doc[l].size());
    for (long c = end - static_cast<long>(text.size()); c >= 0; c--)
      if (OccursAt(doc[l], c, text, exact)) return {true, l, static_cast<int>(c)};
  }
  return {false, 0, 0};
}

// Change all as two plain passes: from each line's start when the new text
// is not longer, from each line's end when it is.
Text ReferenceChangeAll(Text doc, const std::string& from, const std::string& to, int64_t* count) {
  *count = 0;
  for (std::string& line : doc) {
    std::string out;
    if (to.size() <= from.size()) {
      size_t c = 0;
      while (c < line.size()) {
        if (SameAt(line, c, from, true)) {
          ++*count;
          out += to;
          c += from.size();
        } else {
          out += line[c++];
        }
      }
    } else {
      long e = static_cast<long>(line.size());
      while (e > 0) {
        long s = e - static_cast<long>(from.size());
        if (s >= 0 && SameAt(line, static_cast<size_t>(s), from, true)) {
          ++*count;
          out = to + out;
          e = s;
        } else {
          out = line[static_cast<size_t>(--e)] + out;
        }
      }
    }
    line = out;
  }
  return doc;
}

class FindTest : public CoreTest {
 protected:
  std::mt19937 random{12345};

  int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
  std::string Word(const char* alphabet, int most) {
    std::string s;
    int length = Below(most + 1);
    size_t size = strlen(alphabet);
    for (int i = 0; i < length; i++) s += alphabet[Below(static_cast<int>(size))];
    return s;
  }
  Text Document(const char* alphabet, int mostLines, int mostLength) {
    Text doc;
    int lines = 1 + Below(mostLines);
    for (int i = 0; i < lines; i++) doc.push_back(Word(alphabet, mostLength));
    return doc;
  }
  static void SetSearch(const std::string& text) { snprintf(SearchText, SearchTextBytes, "%s", text.c_str()); }
};

TEST_F(FindTest, ScannerFindsWhatANaiveScanFinds) {
  // Long runs, so that the 16-byte blocks and their tails both take part.
  for (int round = 0; round < 3000; round++) {
    std::string text = Word("aAbB_", 90);
    std::string pattern = Word("aAbB", 4);
    bool fold = Below(2);
    size_t begin = text.empty() ? 0 : static_cast<size_t>(Below(static_cast<int>(text.size()) + 1));
    size_t end = begin + static_cast<size_t>(Below(static_cast<int>(text.size() - begin) + 1));
    long first = -1, last = -1;
    for (size_t p = begin; !pattern.empty() && p + pattern.size() <= end; p++)
      if (SameAt(text, p, pattern, fold)) {
        if (first < 0) first = static_cast<long>(p);
        last = static_cast<long>(p);
      }
    SearchPattern sp = MakePattern(reinterpret_cast<const uint8_t*>(pattern.data()), static_cast<int32_t>(pattern.size()), fold);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* f = FindPatternForward(sp, base + begin, base + end);
    const uint8_t* b = FindPatternBackward(sp, base + begin, base + end);
    ASSERT_EQ(f ? f - base : -1, first) << text << " / " << pattern << " fold " << fold;
    ASSERT_EQ(b ? b - base : -1, last) << text << " / " << pattern << " fold " << fold;
  }
}

TEST_F(FindTest, FoldingTakesOnlyAToZ) {
  const uint8_t e[] = {130}, E[] = {144};  // CP437 e acute and E acute
  SearchPattern p = MakePattern(e, 1, true);
  EXPECT_EQ(FindPatternForward(p, E, E + 1), nullptr);
  const uint8_t at[] = {'@'}, backquote[] = {'`'};  // one apart from a letter pair
  EXPECT_EQ(FindPatternForward(MakePattern(at, 1, true), backquote, backquote + 1), nullptr);
}

TEST_F(FindTest, FindNextAndPreviousAgreeWithTheReference) {
  for (int round = 0; round < 3000; round++) {
    Text doc = Document("aAb _1", 5, 9);
    std::string text = Word("aAb _", 3);
    bool exact = Below(2);
    bool backwards = Below(2);
    int line = Below(static_cast<int>(doc.size()));
    int column = Below(static_cast<int>(doc[line].size()) + 3);
    SetDocumentLines(doc);
    SetSearch(text);
    Find.ExactMatch = exact;
    Cursor = {line, column};
    Highlight = {};
    Found want = backwards ? ReferencePrevious(doc, line, column, text, exact)
                           : ReferenceNext(doc, line, column, text, exact);
    int result = backwards ? FindPrevious() : FindNext();
    SCOPED_TRACE(::testing::Message() << "search '" << text << "' exact " << exact << " backwards " << backwards
                                      << " from " << line << "," << column << " in " << ::testing::PrintToString(doc));
    ASSERT_EQ(result == 0, want.Ok);
    if (want.Ok) {
      ASSERT_EQ(Cursor.Line, want.Line);
      ASSERT_EQ(Cursor.Column, want.Column);
      ASSERT_EQ(Highlight.State, HighlightFixed);
      ASSERT_EQ(Highlight.Anchor.Column, want.Column);
      ASSERT_EQ(Highlight.End.Column, want.Column + static_cast<int>(text.size()));
    } else {
      ASSERT_EQ(Cursor.Line, line);
      ASSERT_EQ(Cursor.Column, column);
      ASSERT_EQ(Highlight.State, HighlightNone);
    }
  }
}

TEST_F(FindTest, ChangeAllAgreesWithTheTwoPassReference) {
  // Short lines and long ones, so that the 64-byte sweep takes part; one
  // document in three is filled with a line of z's until little room is
  // left, so that a longer text sometimes fits only without the positions
  // kept between its two passes, and sometimes does not fit at all.
  for (int round = 0; round < 3000; round++) {
    Text doc = Document("aAb ", 6, Below(2) ? 10 : 200);
    std::string from = Word("aAb", 3), to = Word("abB", 5);
    if (from.empty()) from = "a";
    if (Below(3) == 0) {
      int32_t used = 0;
      for (const std::string& line : doc) used += static_cast<int32_t>(line.size());
      doc.insert(doc.begin() + Below(static_cast<int>(doc.size()) + 1),
                 std::string(static_cast<size_t>(TextCapacity - used - Below(1000)), 'z'));
    }
    SetDocumentLines(doc);
    SetSearch(from);
    snprintf(ChangeText, SearchTextBytes, "%s", to.c_str());
    int64_t count;
    Text want = ReferenceChangeAll(doc, from, to, &count);
    size_t wantBytes = 0;
    for (const std::string& line : want) wantBytes += line.size();
    bool fits = wantBytes <= static_cast<size_t>(TextCapacity);
    SCOPED_TRACE(::testing::Message() << "'" << from << "' -> '" << to << "' in " << ::testing::PrintToString(doc));
    Find.Changed = 0;
    ASSERT_EQ(ChangeEveryOccurrence(), fits);
    ASSERT_EQ(Find.Changed, fits ? count : 0);
    ASSERT_EQ(DocumentLines(), fits ? want : doc);
    ASSERT_EQ(CheckTextStore(), nullptr);
  }
}

TEST_F(FindTest, ChangeAllOverANearlyFullBigDocumentAgreesWithTheReference) {
  // About 1.9 MB in a text of 2 MiB: too little room left to keep every
  // occurrence of a longer text between its two passes, and one change
  // that does not fit at all; "o" and "oo" overlap themselves.
  std::vector<uint8_t> big(4u << 20);
  AttachStore(big.data(), static_cast<uint32_t>(big.size()));
  Text doc;
  size_t bytes = 0;
  while (bytes < 1900000) {
    std::string line = Word("abfo ", 120);
    if (Below(3) == 0) line.insert(static_cast<size_t>(Below(static_cast<int>(line.size()) + 1)), Below(2) ? "foo" : "Foo");
    if (Below(50) == 0) line += "fo";  // runs on into the next line's "o..."
    bytes += line.size();
    doc.push_back(line);
  }
  const struct {
    const char *From, *To;
  } cases[] = {{"foo", "quux"}, {"foo", "x"}, {"o", "oo"}, {"oo", "ooo"}, {"foo", "a much longer text"}};
  for (const auto& c : cases) {
    SetDocumentLines(doc);
    SetSearch(c.From);
    snprintf(ChangeText, SearchTextBytes, "%s", c.To);
    int64_t count;
    Text want = ReferenceChangeAll(doc, c.From, c.To, &count);
    size_t wantBytes = 0;
    for (const std::string& line : want) wantBytes += line.size();
    bool fits = wantBytes <= static_cast<size_t>(TextCapacity);
    Find.Changed = 0;
    ASSERT_EQ(ChangeEveryOccurrence(), fits) << c.From << " -> " << c.To;
    ASSERT_EQ(Find.Changed, fits ? count : 0) << c.From << " -> " << c.To;
    ASSERT_TRUE(DocumentLines() == (fits ? want : doc)) << c.From << " -> " << c.To;
    ASSERT_EQ(CheckTextStore(), nullptr);
  }
}

// Chosen occurrences (some of those in each line, none overlapping) against
// the same lines rebuilt as strings, for texts shorter, as long and longer.
TEST_F(FindTest, ReplacingChosenOccurrencesAgreesWithAPlainRebuild) {
  for (int round = 0; round < 2000; round++) {
    Text doc = Document("ab ", 8, Below(2) ? 12 : 150);
    std::string from = Word("ab", 3), to = Word("xy", 5);
    if (from.empty()) from = "a";
    SetDocumentLines(doc);
    std::vector<int32_t> offsets;
    Text want = doc;
    int32_t start = 0;
    for (std::string& line : want) {
      std::string out;
      size_t c = 0;
      while (c < line.size()) {
        if (SameAt(line, c, from, false) && Below(2)) {
          offsets.push_back(start + static_cast<int32_t>(c));
          out += to;
          c += from.size();
        } else {
          out += line[c++];
        }
      }
      start += static_cast<int32_t>(line.size());
      line = out;
    }
    SCOPED_TRACE(::testing::Message() << "'" << from << "' -> '" << to << "' in " << ::testing::PrintToString(doc));
    ByteRun text = {reinterpret_cast<const uint8_t*>(to.data()), static_cast<int32_t>(to.size())};
    ASSERT_TRUE(ReplaceOccurrencesAt(offsets.data(), static_cast<int64_t>(offsets.size()),
                                     static_cast<int32_t>(from.size()), text));
    ASSERT_EQ(DocumentLines(), want);
    ASSERT_EQ(CheckTextStore(), nullptr);
  }
}

TEST_F(FindTest, OverlapsPairUpAsTheLengthsSay) {
  const struct {
    const char *From, *To, *Line, *Want;
  } cases[] = {
      {"aa", "bbb", "aaa", "abbb"},
      {"aa", "b", "aaa", "ba"},
      {"aa", "bb", "aaaaa", "bbbba"},
      {"foo", "x", "Foo foo", "x x"},
  };
  for (const auto& c : cases) {
    SetDocumentLines({c.Line, "", c.Line});
    SetSearch(c.From);
    snprintf(ChangeText, SearchTextBytes, "%s", c.To);
    Find.ExactMatch = true;  // the whole-document pass folds and takes parts of words anyway
    ASSERT_TRUE(ChangeEveryOccurrence());
    EXPECT_EQ(DocumentLines(), (Text{c.Want, "", c.Want})) << c.From << " -> " << c.To;
  }
}

TEST_F(FindTest, ChangeAllThatWouldNotFitChangesNothing) {
  // The text holds 32,768 bytes: 4,000 "foo" growing by 6 each cannot fit.
  Text doc(100, std::string(40 * 4, ' '));
  for (std::string& line : doc)
    for (size_t i = 0; i < line.size(); i += 4) line.replace(i, 3, "foo");
  SetDocumentLines(doc);
  SetSearch("foo");
  snprintf(ChangeText, SearchTextBytes, "foobarbaz");
  EXPECT_FALSE(ChangeEveryOccurrence());
  EXPECT_EQ(DocumentLines(), doc);
  ASSERT_EQ(Headless.Messages.size(), 1u);
  EXPECT_EQ(Headless.Messages[0].first, "Yoz");
  // Shrinking needs no room.
  snprintf(ChangeText, SearchTextBytes, "f");
  EXPECT_TRUE(ChangeEveryOccurrence());
  EXPECT_EQ(DocumentLine(0).substr(0, 8), "f f f f ");
}

}  // namespace
