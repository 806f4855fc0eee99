// The one-pass paste and cut edits against a plain model of lines: each
// moves the rest of the text only once, so a wrong offset shows up as a
// wrong line somewhere after the edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "document/edit.h"
#include "document/text_store.h"
#include "harness.h"

namespace {

using Lines = std::vector<std::string>;

class PasteEditTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> block = std::vector<uint8_t>(1 << 16);
  std::mt19937 random{12345};
  void SetUp() override { AttachStore(block.data(), static_cast<uint32_t>(block.size())); }
  void TearDown() override { AttachStore(nullptr, 0); }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  Lines RandomLines() {
    Lines lines(static_cast<size_t>(Pick(1, 8)));
    for (std::string& line : lines)
      for (int n = Pick(0, 9); n > 0; n--) line += static_cast<char>('a' + Pick(0, 25));
    ResetDocument();
    SetDocumentLines(lines);
    return lines;
  }
  Lines Get() {
    EXPECT_EQ(CheckTextStore(), nullptr);
    return DocumentLines();
  }
};

TEST_F(PasteEditTest, InsertColumnMatchesRowByRowInsertion) {
  for (int round = 0; round < 300; round++) {
    Lines model = RandomLines();
    int top = Pick(0, static_cast<int>(model.size()) - 1), count = Pick(1, 6), width = Pick(0, 4), column = Pick(0, 12);
    std::string rows;
    for (int i = 0; i < count * width; i++) rows += static_cast<char>('A' + i % 26);
    for (int i = 0; i < count; i++) {
      if (static_cast<size_t>(top + i) == model.size()) model.emplace_back();
      std::string& line = model[static_cast<size_t>(top + i)];
      if (line.size() < static_cast<size_t>(column)) line.resize(static_cast<size_t>(column), ' ');
      line.insert(static_cast<size_t>(column), rows.substr(static_cast<size_t>(i * width), static_cast<size_t>(width)));
    }
    std::vector<int32_t> starts;
    for (int i = 0; i <= count; i++) starts.push_back(i * width);
    ASSERT_TRUE(InsertColumn(top, column, reinterpret_cast<const uint8_t*>(rows.data()), starts.data(), count));
    ASSERT_EQ(Get(), model) << "round " << round;
  }
}

TEST_F(PasteEditTest, CutColumnsMatchesLineByLineRemoval) {
  for (int round = 0; round < 300; round++) {
    Lines model = RandomLines();
    int last = static_cast<int>(model.size()) - 1;
    int top = Pick(0, last), bottom = Pick(top, last), left = Pick(0, 10), right = Pick(left, 12);
    for (int line = top; line <= bottom; line++) {
      std::string& text = model[static_cast<size_t>(line)];
      size_t a = std::min(text.size(), static_cast<size_t>(left));
      size_t b = std::min(text.size(), static_cast<size_t>(right) + 1);
      text.erase(a, b - a);
    }
    ASSERT_TRUE(CutColumns(top, bottom, left, right));
    ASSERT_EQ(Get(), model) << "round " << round;
  }
}

struct LineRun {
  std::string Text;
  std::vector<int32_t> Starts;
};

void WriteRun(uint8_t* text, int32_t* starts, const void* context) {
  auto* run = static_cast<const LineRun*>(context);
  std::copy(run->Text.begin(), run->Text.end(), text);
  std::copy(run->Starts.begin(), run->Starts.end(), starts);
}

TEST_F(PasteEditTest, InsertLineRunAndOpenInLinePutTextWhereTheModelSays) {
  for (int round = 0; round < 300; round++) {
    Lines model = RandomLines();
    int before = Pick(0, static_cast<int>(model.size()) - 1);
    LineRun run;
    Lines inserted(static_cast<size_t>(Pick(1, 5)));
    for (std::string& line : inserted) {
      run.Starts.push_back(static_cast<int32_t>(run.Text.size()));
      line = std::string(static_cast<size_t>(Pick(0, 4)), static_cast<char>('A' + Pick(0, 25)));
      run.Text += line;
    }
    model.insert(model.begin() + before, inserted.begin(), inserted.end());
    ASSERT_TRUE(InsertLineRun(before, static_cast<int64_t>(run.Text.size()), static_cast<int64_t>(inserted.size()),
                              WriteRun, &run));
    ASSERT_EQ(Get(), model) << "round " << round;

    int line = Pick(0, static_cast<int>(model.size()) - 1), column = Pick(0, 12), count = Pick(0, 3);
    std::string& text = model[static_cast<size_t>(line)];
    if (text.size() < static_cast<size_t>(column)) text.resize(static_cast<size_t>(column), ' ');
    text.insert(static_cast<size_t>(column), std::string(static_cast<size_t>(count), '#'));
    uint8_t* gap = OpenInLine(line, column, count);
    ASSERT_NE(gap, nullptr);
    std::fill(gap, gap + count, '#');
    ASSERT_EQ(Get(), model) << "round " << round;
  }
}

}  // namespace
