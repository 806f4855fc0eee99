#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "dialogs/file_menu.h"
#include "document/title.h"
#include "document/file_io.h"
#include "document/status_message.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "screen/refusal_boxes.h"

namespace {

using Lines = std::vector<std::string>;

// Loads and saves through the real routines on a store of a chosen size.
class FileIo : public ::testing::Test {
 protected:
  std::vector<uint8_t> block;
  std::string folder;

  void SetUp() override {
    ResetHeadless();
    ResetAllState();
    Headless.Errors = fopen("/dev/null", "w");
    folder = FreshFolder();
    UseStore(1 << 20);
  }
  void TearDown() override {
    fclose(Headless.Errors);
    Headless.Errors = stderr;
    AttachStore(nullptr, 0);
  }
  void UseStore(size_t size) {
    block.assign(size, 0xEE);
    AttachStore(block.data(), static_cast<uint32_t>(size));
  }
  void Name(const std::string& name) { snprintf(CurrentFileName, sizeof CurrentFileName, "%s", (folder + name).c_str()); }
  Lines Load(const std::string& bytes) {
    Name("in.txt");
    WriteFile(CurrentFileName, bytes);
    EXPECT_TRUE(OpenCurrentFile());
    EXPECT_EQ(CheckTextStore(), nullptr);
    return DocumentLines();
  }
  std::string Save() {
    Name("out.txt");
    EXPECT_TRUE(SaveDocument(CurrentFileName));
    return ReadFile(CurrentFileName);
  }
  // The message boxes shown, once the refusals kept are shown as the layer
  // above shows them.
  std::vector<std::string> MessageTexts() {
    ShowRefusals();
    std::vector<std::string> texts;
    for (auto& m : Headless.Messages) texts.push_back(m.second);
    return texts;
  }
};

TEST_F(FileIo, LoadSplitsLinesAndDropsControlBytes) {
  struct Case {
    std::string Bytes;
    Lines Expected;
  } cases[] = {
      {"abc", {"abc"}},
      {"abc\r\n", {"abc"}},
      {"abc\n\n\n\r\n", {"abc", "", "", ""}},  // empty lines at the end stay
      {"abc\n   \n\n", {"abc", "   ", ""}},
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\nb", {"a", "b"}},               // CR LF is one line end
      {"a\n\rb", {"a", "", "b"}},           // LF CR is two
      {std::string("a\fb\x1b\x00" "c\x7f\xc4", 8), {"abc\x7f\xc4"}},
      {"", {""}},
      {"\n\n", {"", ""}},
      {"\n", {""}},
      {"x\r", {"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.Bytes), c.Expected) << "bytes: " << c.Bytes;
}

TEST_F(FileIo, LineEndsAcrossReadBlocks) {
  // The file is read in blocks of 256 KiB: a CR LF pair split by a block
  // boundary is still one line end, and a CR at a boundary still ends a line.
  const size_t block = 1 << 18;
  std::string text(block - 1, 'a');
  Lines lines = Load(text + "\r\nb\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "b");
  lines = Load(text + "\rb");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "b");
  lines = Load(text + "\t\t\nc");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], text + "\t\t");
}

// The loader against a plain reading of the rules: at most `capacity` bytes
// are read and a TAB among them sets the TAB mode; a TAB stays, LF and a CR
// not followed by LF end lines, other control bytes go; the text stops
// where the store is full; the empty line after the last line end goes.
struct Reference {
  Lines Text{""};
  bool Cut = false;
  uint8_t TabMode = 1;
};
Reference ReferenceLoad(const std::string& bytes, size_t capacity) {
  Reference r;
  size_t read = std::min(bytes.size(), capacity), text = 0;
  r.Cut = bytes.size() > capacity;
  if (bytes.find('\t') < read) r.TabMode = 0;
  for (size_t i = 0; i < read; i++) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t need = c == '\t' || c >= 0x20 ? 1 : 0;
    if (text + need > capacity) {
      r.Cut = true;
      break;
    }
    text += need;
    if (c == '\t' || c >= 0x20)
      r.Text.back() += static_cast<char>(c);
    else if (c == '\n' || (c == '\r' && !(i + 1 < read && bytes[i + 1] == '\n')))
      r.Text.emplace_back();
  }
  if (r.Text.size() > 1 && r.Text.back().empty()) r.Text.pop_back();
  return r;
}

TEST_F(FileIo, RandomBytesLoadAsTheRulesSay) {
  // The file is read into the store itself, in the middle of a large store
  // (the blocks cross) and where the text reaches the end of a small one,
  // never writing past it.
  struct Case {
    size_t Store, Shortest, Longest;
    const char* Alphabet;
    int Rounds;
  } cases[] = {
      {4 << 20, 0, 64, "ab \t\r\n\x01\x7f\xff", 200},
      {4 << 20, 500000, 600000, "ab \t\r\n\x01\x7f\xff", 5},
      {4 << 20, 500000, 600000, "a\t\t\t\n", 5},
      {1 << 14, 7000, 9000, "ab \t\r\n\x01\x7f\xff", 40},
      {1 << 14, 3000, 9000, "a\t\t\t\n", 40},
      {1 << 14, 4000, 9000, "\t\x01", 40},
  };
  const std::string tooBig = "WARNING: File is too big, so it will be truncated. It will not be saved over.";
  srand(12345);
  for (const Case& c : cases) {
    UseStore(c.Store);
    size_t letters = strlen(c.Alphabet);
    for (int round = 0; round < c.Rounds; round++) {
      std::string bytes;
      size_t length = c.Shortest + static_cast<size_t>(rand()) % (c.Longest - c.Shortest + 1);
      for (size_t i = 0; i < length; i++) bytes += c.Alphabet[static_cast<size_t>(rand()) % letters];
      Reference expected = ReferenceLoad(bytes, static_cast<size_t>(TextCapacity));
      ASSERT_EQ(Load(bytes), expected.Text) << "store " << c.Store << ", round " << round;
      std::vector<std::string> messages = MessageTexts();
      bool warned = !messages.empty() && messages[0] == tooBig;
      ASSERT_EQ(SaveFormat.TabMode, expected.TabMode) << "store " << c.Store << ", round " << round;
      ASSERT_EQ(warned, expected.Cut) << "store " << c.Store << ", round " << round;
      ASSERT_EQ(std::count(ScratchArea, ScratchArea + TextCapacity, 0xEE), TextCapacity) << "the ScratchArea was written";
      Headless.Messages.clear();
    }
  }
}

TEST_F(FileIo, TabsStayAndSetTheTabMode) {
  EXPECT_EQ(Load("\tx\ty\n"), (Lines{"\tx\ty"}));
  EXPECT_EQ(SaveFormat.TabMode, 0);
  EXPECT_EQ(Load("no tabs"), (Lines{"no tabs"}));
  EXPECT_EQ(SaveFormat.TabMode, 1);
  EXPECT_EQ(Load(""), (Lines{""}));
  EXPECT_EQ(SaveFormat.TabMode, 1);
}

TEST_F(FileIo, SaveWritesTheLineEndModeAndTheBytesAsTheyAre) {
  struct Case {
    std::string In;
    uint8_t LineEnd, Tab;
    std::string Out;
  } cases[] = {
      {"abc", 1, 1, "abc\r\n"},
      {"abc\r\n", 1, 1, "abc\r\n"},
      {"a\nb\n", 1, 1, "a\r\nb\r\n"},
      {"a\r\nb", 0, 1, "a\nb\n"},
      {"", 1, 1, "\r\n"},
      {"a\n\n\n", 0, 1, "a\n\n\n"},            // empty last lines stay
      {"\tx\ty  \n", 0, 0, "\tx\ty  \n"},     // TABs and trailing spaces stay, in either mode
      {"\tx\ty", 0, 1, "\tx\ty\n"},
      {"    x", 0, 0, "    x\n"},            // spaces never become TABs
  };
  for (const Case& c : cases) {
    Load(c.In);
    SaveFormat.LineEndMode = c.LineEnd;
    SaveFormat.TabMode = c.Tab;
    EXPECT_EQ(Save(), c.Out) << "input: " << c.In;
  }
}

// A load takes the line ends of the file's first; a file without one keeps
// the mode; a file that ends lines in more than one way says so, once, and
// saves LF throughout.
TEST_F(FileIo, TheFilesLineEndsSetTheSaveMode) {
  const std::string mixed = "in.txt has mixed line ends: saving writes LF throughout";
  struct Case {
    std::string In;
    uint8_t Before, After;
    std::string Said, Out;
  } cases[] = {
      {"a\nb\n", 1, 0, "", "a\nb\n"},
      {"a\r\nb", 0, 1, "", "a\r\nb\r\n"},
      {"abc", 0, 0, "", "abc\n"},
      {"abc", 1, 1, "", "abc\r\n"},
      {"a\r\nb\nc\r\n", 1, 0, mixed, "a\nb\nc\n"},
      {"a\nb\r\n", 1, 0, mixed, "a\nb\n"},
      {"a\rb\r", 1, 0, "in.txt has CR line ends: saving writes LF throughout", "a\nb\n"},
      {"a\r", 1, 0, "in.txt has CR line ends: saving writes LF throughout", "a\n"},
      {std::string(size_t{1} << 18, 'a').replace((size_t{1} << 18) - 1, 1, "\r") + "\nb\r\n", 0, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.In.substr(0, 12));
    ShowStatusMessage("");
    SaveFormat.LineEndMode = c.Before;
    Load(c.In);
    EXPECT_EQ(SaveFormat.LineEndMode, c.After);
    EXPECT_EQ(StatusMessage(), c.Said);
    if (!c.Out.empty()) {
      EXPECT_EQ(Save(), c.Out);
    }
  }
}

TEST_F(FileIo, LoadMovesACursorBelowTheLastLine) {
  Cursor = {5, 40};
  Load("one\ntwo   \n");
  EXPECT_EQ(Cursor.Line, 1);
  EXPECT_EQ(Cursor.Column, 3);
  Cursor = {3, 7};
  Load("a\n    \n");
  EXPECT_EQ(Cursor.Line, 1);
  EXPECT_EQ(Cursor.Column, 4);  // a line of spaces gives its length
  Cursor = {0, 9};
  Load("x\ny");
  EXPECT_EQ(Cursor.Line, 0);
  EXPECT_EQ(Cursor.Column, 9);  // inside: kept
}

TEST_F(FileIo, SizeLimitWarnsOnlyPastHalfTheStore) {
  UseStore(1 << 18);  // halves of 128 KiB
  std::string exact(static_cast<size_t>(TextCapacity), 'a');
  Load(exact);
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(TextLength(), TextCapacity);
  Load(exact + "b");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"WARNING: File is too big, so it will be truncated. It will not be saved over."}));
  EXPECT_EQ(TextLength(), TextCapacity);
}

TEST_F(FileIo, AStoreFullOfTabsLoadsWholeAndLeavesTheScratchArea) {
  UseStore(1 << 18);
  std::string tabs(static_cast<size_t>(TextCapacity), '\t');
  EXPECT_EQ(Load(tabs), (Lines{tabs}));
  EXPECT_TRUE(MessageTexts().empty());
  for (int32_t i = 0; i < TextCapacity; i++) ASSERT_EQ(ScratchArea[i], 0xEE) << "scratch byte " << i;
}

TEST_F(FileIo, TooManyLinesResetsTheDocumentAndKeepsTheTitle) {
  UseStore(16 << 20);
  PlatformSetWindowTitle("Yoz - before");
  std::string lines(static_cast<size_t>(MaxLineCount) + 1, '\n');
  lines[0] = '\t';
  Load(lines);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"File has too many lines!"}));
  EXPECT_EQ(LineCount, 1);
  EXPECT_EQ(SaveFormat.TabMode, 0);
  EXPECT_EQ(Headless.Title, "Yoz - before");
}

TEST_F(FileIo, OpenFailureChangesNothing) {
  Load("keep me");
  Name("missing.txt");
  EXPECT_FALSE(OpenCurrentFile());
  EXPECT_EQ(LineLength(0), 7);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(FileIo, FailedSaveKeepsTheOldFileAndTheModifiedMark) {
  Load("new text");
  UpdateTitle(true);
  // A folder stands where the file should go: nothing can replace it.
  Name("sub");
  mkdir(CurrentFileName, 0755);
  EXPECT_FALSE(SaveDocument(CurrentFileName));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"ERROR: Could not save file! (Is a directory)"}));
  EXPECT_EQ(Modified, 1);
  // A file in a folder that does not exist cannot be created.
  Name("none/out.txt");
  EXPECT_FALSE(SaveDocument(CurrentFileName));
  EXPECT_EQ(MessageTexts().size(), 2u);
}

TEST_F(FileIo, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
  Name("out.txt");
  WriteFile(CurrentFileName, "old old old old old\n");
  chmod(CurrentFileName, 0640);
  Load("fresh");
  EXPECT_EQ(Save(), "fresh\r\n");
  struct stat info;
  stat(CurrentFileName, &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_FALSE(FileExists(std::string(CurrentFileName) + ".yoz~"));
}

}  // namespace

namespace {

TEST_F(FileIo, TabModeCountsTheTabsReadWhenTheTextIsFull) {
  // The TAB that does not fit, or one read after the text is full, still
  // counts: the file holds a TAB.
  UseStore(1 << 18);
  std::string full(static_cast<size_t>(TextCapacity) - 1, 'a');
  Load(full + "\t");
  EXPECT_EQ(SaveFormat.TabMode, 0);
  Load(std::string(static_cast<size_t>(TextCapacity), 'a') + "b\tc");
  EXPECT_EQ(SaveFormat.TabMode, 1);  // past the bytes a load reads
}

TEST_F(FileIo, APartialDocumentIsNotSavedOverItsFile) {
  UseStore(1 << 18);
  std::string big(static_cast<size_t>(TextCapacity) + 1, 'a');
  Load(big);
  EXPECT_FALSE(SaveCurrentFile());
  EXPECT_EQ(MessageTexts().back(), "The file was not loaded whole, so it is not saved over!");
  EXPECT_EQ(ReadFile(CurrentFileName), big);
  // Loaded whole again: saved as usual.
  Load("small");
  EXPECT_TRUE(SaveCurrentFile());
  EXPECT_EQ(ReadFile(CurrentFileName), "small\r\n");
}

}  // namespace
