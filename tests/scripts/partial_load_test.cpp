// Loads that cannot bring the whole file in: a read that fails part-way, and
// bytes that cannot be shown. Each says so at load, and no key sequence short
// of an explicit Yes writes the document over the file it came from. A folder
// is not a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness.h"

namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

const char* const NotWhole = "The file was not loaded whole, so it is not saved over!";

Strings Messages(const Json& dump) {
  Strings texts;
  for (auto& m : dump["messages"]) texts.push_back(m[1].get<std::string>());
  return texts;
}

// Edits, then tries every way to write the document over `path`: Save (which
// asks for a name, given the same one, and is asked whether to replace it:
// the default answer), Save as the same, and F5. Last a dump.
std::string TryToSaveOver(const std::string& path) {
  return "type x\nframe\n"
         "answer " + path + "\nkey Alt+f\nframe\nkey s\nframe\n"
         "answer " + path + "\nquestion no\nkey Alt+f\nframe\nkey a\nframe\n"
         "key F5\nframe\nkey Esc\nframe\ndump\n";
}

std::string Question(const std::string& path, const std::string& loss) {
  return path + " was not loaded whole: " + loss + " will be lost. Replace it?";
}

class PartialLoad : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override { dir = FreshFolder(); }
  std::string File(const std::string& name, const std::string& bytes) {
    WriteFile(dir + name, bytes);
    return dir + name;
  }
};

// A disk that fails from a byte on: in the second block the loader reads,
// and at the very first read. The load says how far it got, and the file
// keeps every byte.
TEST_F(PartialLoad, AReadErrorIsNotTheEndOfTheFile) {
  std::string text = Repeat("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_=+.,;!\r\n", 8400);
  ASSERT_EQ(text.size(), 604800u);
  for (int failAt : {300000, 0}) {
    SCOPED_TRACE(failAt);
    std::string path = File("disk.txt", text);
    std::string loaded = "ERROR: " + path + " could not be read whole: only its first " + std::to_string(failAt) +
                         " bytes were loaded.";
    std::string question = Question(path, "its last " + std::to_string(text.size() - failAt) + " bytes");
    RunResult r = RunScript({"--read-error-at", std::to_string(failAt), path}, TryToSaveOver(path));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Messages(r.Last()), (Strings{loaded, question, question, NotWhole}));
    EXPECT_EQ(ReadFile(path), text);
    EXPECT_EQ(r.Last()["modified"], true);
    EXPECT_EQ(r.Last()["file"], path);

    // The explicit Yes replaces it with the document: what was read up to
    // the failure.
    r = RunScript({"--read-error-at", std::to_string(failAt), path},
                  "answer " + path + "\nquestion yes\nkey Alt+f\nframe\nkey a\nframe\ndump\n");
    EXPECT_EQ(r.Last()["modified"], false);
    EXPECT_EQ(ReadFile(path), text.substr(0, failAt) + "\r\n");
  }
}

// Bytes the editor cannot hold are named at load; the document is then not
// the file, and the file keeps them. A file without such bytes loads as always.
TEST_F(PartialLoad, DroppedBytesAreSaidAndTheFileKeepsThem) {
  struct Case {
    std::string Bytes;
    int Dropped;
  } cases[] = {
      {std::string("a\0b\r\n", 5), 1},          // NUL
      {"a\x01" "b\x01\x01\r\n", 3},             // SOH
      {"page one\fpage two\r\n", 1},            // form feed
      {"text\r\n\x1a", 1},                      // end-of-file mark
      {"\x1b[1mbold\x1b[0m\r\n", 2},            // escape sequences
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes);
    std::string path = File("bin.dat", c.Bytes);
    std::string said = path + " holds " + std::to_string(c.Dropped) +
                       " bytes that cannot be shown (NUL or control characters); saving will drop them";
    std::string question = Question(path, "its " + std::to_string(c.Dropped) + " bytes that cannot be shown");
    RunResult r = RunScript({path}, TryToSaveOver(path));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Messages(r.Last()), (Strings{said, question, question, NotWhole}));
    EXPECT_EQ(ReadFile(path), c.Bytes);
  }
  // DEL, TABs, line ends of every kind and high bytes are all kept: no word,
  // and Save writes the file.
  std::string path = File("clean.c", "\tx\x7f\xc4\ry\nz\r\n");
  RunResult r = RunScript({path}, "key End\nframe\nkey Alt+f\nframe\nkey s\nframe\ndump\n");
  EXPECT_EQ(Messages(r.Last()), Strings{});
  EXPECT_EQ(r.Last()["modified"], false);
  EXPECT_EQ(ReadFile(path), "\tx\x7f\xc4\ny\nz\n");  // mixed ends: LF throughout
}

// Saving elsewhere needs no question: the partly loaded file is not touched.
// A link to that file is the file: the question comes.
TEST_F(PartialLoad, OnlyTheFileItselfIsGuarded) {
  std::string bytes("a\0b\r\n", 5);
  std::string path = File("bin.dat", bytes);
  std::string link = dir + "link.dat";
  fs::create_symlink(path, link);
  RunResult r = RunScript({path}, "answer " + link + "\nkey Alt+f\nframe\nkey a\nframe\n"
                                  "answer " + dir + "copy.dat\nkey Alt+f\nframe\nkey a\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Messages(r.Last()).size(), 2u);
  EXPECT_EQ(Messages(r.Last()).back(), Question(path, "its 1 bytes that cannot be shown"));
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_EQ(ReadFile(dir + "copy.dat"), "ab\r\n");
  EXPECT_EQ(r.Last()["file"], dir + "copy.dat");
  EXPECT_EQ(r.Last()["modified"], false);
}

// A folder named on the command line or chosen in Open is refused by name;
// the document stays what it was and takes no folder's name.
TEST_F(PartialLoad, AFolderIsNotADocument) {
  fs::create_directories(dir + "sub");
  std::string folder = dir + "sub";
  std::string path = File("a.c", "text\r\n");
  RunResult r = RunScript({folder}, "type x\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Messages(r.Last()), Strings{folder + " is a folder"});
  EXPECT_EQ(r.Last()["file"], "");
  EXPECT_EQ(r.Last()["previous"], "");
  EXPECT_EQ(Lines(r.Last()), Strings{"x"});

  r = RunScript({path}, "type y\nframe\nanswer " + folder + "\nkey Alt+f\nframe\nkey o\nframe\ndump\n");
  EXPECT_EQ(Messages(r.Last()), Strings{folder + " is a folder"});
  EXPECT_EQ(r.Last()["file"], path);
  EXPECT_EQ(Lines(r.Last()), Strings{"ytext"});
  EXPECT_EQ(r.Last()["modified"], true);
}

}  // namespace
