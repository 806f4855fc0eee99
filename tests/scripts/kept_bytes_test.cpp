// A file opened, edited on one line and saved keeps every other line's
// bytes: its TABs, trailing spaces, line ends and empty last lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

// A line of a file with the line end that closes it ("" for none).
struct FileLine {
  std::string Text, End;
};

std::vector<FileLine> SplitFileLines(const std::string& bytes) {
  std::vector<FileLine> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back({bytes.substr(start), ""});
      break;
    }
    size_t next = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    lines.push_back({bytes.substr(start, end - start), bytes.substr(end, next - end)});
    start = next;
  }
  return lines;
}

std::string Joined(const std::vector<FileLine>& lines) {
  std::string bytes;
  for (const FileLine& line : lines) bytes += line.Text + line.End;
  return bytes;
}

// The file as a save after typing `x` at the start of line `edited` writes
// it: that line gains the `x` and loses its trailing spaces; the last line
// gets the file's line end when it had none.
std::string AfterOneEdit(const std::string& bytes, size_t edited) {
  std::vector<FileLine> lines = SplitFileLines(bytes);
  std::string& text = lines[edited].Text;
  text = "x" + text;
  text.erase(text.find_last_not_of(' ') + 1);
  if (lines.back().End.empty()) lines.back().End = lines.front().End.empty() ? "\r\n" : lines.front().End;
  return Joined(lines);
}

// Opens `path`, goes to its middle line, types one character at its start
// and saves; the saved file must be the original with only that line
// changed.
void CheckOneLineEdit(const std::string& path) {
  SCOPED_TRACE(path);
  std::string original = ReadFile(path);
  size_t lines = SplitFileLines(original).size(), middle = lines / 2;
  RunResult r = RunScript({path}, "key Alt+g\nframe\ntype " + std::to_string(middle + 1) +
                                      "\nkey Enter\nframe\ndump\ntype x\nframe\nkey Ctrl+s\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 2u);
  ASSERT_EQ(r.Dumps[0]["cursor"], At(static_cast<int>(middle), 0));
  EXPECT_EQ(r.Last()["modified"], false) << "saved";
  EXPECT_EQ(ReadFile(path), AfterOneEdit(original, middle));
}

TEST(KeptBytes, OneLineEditedInAMadeFileChangesOnlyThatLine) {
  const char* const files[] = {
      // alignment TABs after text, leading TABs, a TAB inside a string
      "#ifndef _X_H\r\n#define _X_H\t1\r\n\r\nstruct s {\r\n\tint\ta;\t/* first */\r\n\tchar\t*b;\r\n};\r\n"
      "#define MSG \"a\\tb\"\r\n#endif\r\n",
      // trailing spaces and TABs on lines around the edited one
      "one  \r\ntwo \t \r\n three   \r\n\tfour  \r\nfive \r\n",
      // the edited line itself ends in spaces, neighbours are blank
      "a\r\n   \r\n\t\r\nmiddle   \r\n \r\n\t \r\nz\r\n",
      // empty lines at the end
      "x\r\ny\r\nz\r\n\r\n\r\n\r\n",
      "\r\n\r\n\r\n\r\n",
      // no line end after the last line
      "first\r\n\tsecond\r\nthird  ",
      // spaces and TABs mixed in the indentation, eight-space steps
      "if (a) {\r\n        b();\r\n\t  c();\r\n    \td();\r\n}\r\n",
  };
  std::string folder = FreshFolder();
  int n = 0;
  for (const char* bytes : files) {
    std::string path = folder + "made" + std::to_string(n++) + ".c";
    WriteFile(path, bytes);
    CheckOneLineEdit(path);
  }
}

}  // namespace
