// The document's encoding through the headless driver: what a load chooses,
// F11, typing and the keypad codes in UTF-8, whole characters under Delete
// and Backspace, and the clipboards' Unicode text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

using Text = std::vector<std::string>;

// Runs `script` on a file of `bytes`, with `encoding=` in the settings file
// when `setting` is not empty.
RunResult RunOnBytes(const std::string& bytes, const std::string& setting, const std::string& script,
                     std::string* path = nullptr) {
  std::string folder = FreshFolder();
  if (!setting.empty()) {
    std::string command = "mkdir -p '" + folder + "portable'";
    EXPECT_EQ(system(command.c_str()), 0);
    WriteFile(folder + "portable/yoz.ini", "[yoz]\nencoding=" + setting + "\n");
  }
  std::string file = folder + "doc.txt";
  WriteFile(file, bytes);
  if (path) *path = file;
  return RunScript({"--program-dir", folder, file}, script + "\nframe\ndump\n");
}

std::string StatusText(const Json& d) {
  std::string status = d["status"];
  return status.substr(status.find_first_not_of(' '));
}

TEST(Encoding, ALoadChoosesByTheFilesBytes) {
  struct Case {
    const char* Name;
    std::string Bytes, Setting;
    const char* Encoding;
    const char* Status;
  } cases[] = {
      {"ASCII keeps the default: CP437", "abc\n", "", "CP437", "1:1:1 LF SPACE"},
      {"ASCII keeps the default set to UTF-8", "abc\n", "utf-8", "UTF-8", "1:1:1 LF SPACE UTF-8"},
      {"the default may be CP437 by name", "abc\n", "CP437", "CP437", "1:1:1 LF SPACE"},
      {"valid UTF-8 beyond ASCII", "caf\xc3\xa9\n", "cp437", "UTF-8", "1:1:1 LF SPACE UTF-8"},
      {"a byte that is not UTF-8", "caf\xe9\n", "utf-8", "CP437", "1:1:1 LF SPACE"},
      {"a sequence cut short", "ab\xe2\x82\n", "utf-8", "CP437", "1:1:1 LF SPACE"},
      {"an over-long form", "\xc0\xaf\n", "utf-8", "CP437", "1:1:1 LF SPACE"},
      {"a setting not understood keeps the default", "abc\n", "latin-1", "CP437", "1:1:1 LF SPACE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnBytes(c.Bytes, c.Setting, "");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["encoding"], c.Encoding);
    EXPECT_EQ(StatusText(r.Last()), c.Status);
  }
}

TEST(Encoding, F11FlipsTheReadingOfTheBytesOnlyWhenTheyAllowIt) {
  RunResult r = RunOnBytes("x\xc3\xa9y\n", "", "key F11\nframe\ndump\nkey F11");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["encoding"], "CP437");
  EXPECT_EQ(r.Last()["encoding"], "UTF-8");
  EXPECT_EQ(r.Last()["modified"], false);
  EXPECT_EQ(Lines(r.Last()), Text{"x\xc3\xa9y"});

  r = RunOnBytes("ok\nx\xe9y\n", "utf-8", "key F11");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["encoding"], "CP437");
  std::string status = StatusText(r.Last());
  EXPECT_EQ(status.substr(0, 47), "Line 2 is not valid UTF-8: the text stays CP437");
  EXPECT_TRUE(status.ends_with(" 1:1:2 LF SPACE")) << status;
}

TEST(Encoding, TypingDeleteAndBackspaceTakeWholeCharacters) {
  struct Case {
    const char* Name;
    const char* Setting;
    std::string Script;
    std::string Line;
    int Column;
    std::string Status = "";  // the start of the status line's message, when one is expected
  } cases[] = {
      {"UTF-8: two, three and four bytes; the emoji is two cells wide", "utf-8", "key Right\ntext \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
       "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" "b", 5},
      {"UTF-8: beyond the end the line is filled first", "utf-8", "key End Right Right\ntext \xc3\xa9",
       "ab  \xc3\xa9", 5},
      {"UTF-8: overtype replaces a whole character", "utf-8", "text \xc3\xa9\nkey Left Insert\ntext z",
       "zab", 1},
      {"UTF-8: Alt and keypad digits give the CP437 character as Unicode", "utf-8",
       "down Alt\nkey KP1 KP3 KP0\nup Alt\nframe", "\xc3\xa9" "ab", 1},
      {"CP437: a character CP437 has is its byte", "", "text \xc3\xa9", "\x82" "ab", 1},
      {"CP437: one it lacks is said and not typed", "", "text \xe2\x82\xac", "ab", 0, "U+20AC has no CP437 form"},
      {"UTF-8: Delete takes the character and its mark", "utf-8", "text e\xcc\x81\nkey Home Delete", "ab", 0},
      {"UTF-8: Backspace takes the whole character before", "utf-8",
       "text \xe2\x82\xac\xc3\xa9\nkey Backspace", "\xe2\x82\xac" "ab", 1},
      {"UTF-8: Backspace after two spaces takes both", "utf-8", "text \xc3\xa9  \nkey Backspace",
       "\xc3\xa9" "ab", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunResult r = RunOnBytes("ab\n", c.Setting, c.Script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Lines(r.Last()), Text{c.Line});
    EXPECT_EQ(r.Last()["cursor"]["column"], c.Column);
    EXPECT_EQ(StatusText(r.Last()).substr(0, c.Status.size()), c.Status);
  }
}

TEST(Encoding, TheClipboardsCarryUnicode) {
  // Pasting: UTF-8 comes whole; an 8-bit document takes the CP437 forms
  // and says how many characters had none.
  RunResult r = RunOnBytes("ab\n", "utf-8", "uclipboard \xce\xa9\xe2\x82\xac\nkey Right Ctrl+v");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Last()), Text{"a\xce\xa9\xe2\x82\xac" "b"});
  r = RunOnBytes("ab\n", "", "uclipboard \xc3\xa9\xe2\x82\xac\xce\xa9\nkey Right Ctrl+v");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Last()), Text{"a\x82?\xea" "b"});
  std::string said = "Pasted 1 line; 1 character had no CP437 form and became ?";
  EXPECT_EQ(StatusText(r.Last()).substr(0, said.size()), said);
  // 8-bit text pasted into a UTF-8 document is read as CP437.
  r = RunOnBytes("ab\n", "utf-8", "clipboard \\x82\\xea\nkey Ctrl+v");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Last()), Text{"\xc3\xa9\xce\xa9" "ab"});

  // Copying out of a UTF-8 document gives its characters; the 8-bit view
  // has their CP437 forms.
  r = RunOnBytes("caf\xc3\xa9 \xe2\x82\xac\nz\n", "", "key Shift+Down Ctrl+c");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["clipboard_unicode"], "caf\xc3\xa9 \xe2\x82\xac\r\nz\r\n");
  EXPECT_EQ(Bytes(r.Last()["clipboard"]), "caf\x82 ?\r\nz\r\n");
  // From an 8-bit document each byte goes out as the character it shows.
  r = RunOnBytes("x\xe9y\n", "", "key Shift+Right Shift+Right Ctrl+c");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["clipboard_unicode"], "x\xce\x98");
  EXPECT_EQ(Bytes(r.Last()["clipboard"]), "x\xe9");
}

}  // namespace

namespace {

// The dump's grid is the text rows as drawn: one character a cell, U+0000
// on the second cell of a wide one, CP437 bytes as the characters they
// show; grid_attributes has two hex digits a cell.
TEST(Encoding, TheGridShowsTheRowsAsDrawn) {
  RunResult r = RunOnBytes("a\xe4\xb8\xad" "b\xce\xa9\n\tz\n", "", "size 90 64\nframe");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& d = r.Last();
  EXPECT_EQ(d["encoding"], "UTF-8");
  ASSERT_GE(d["grid"].size(), 2u);
  std::string row = d["grid"][0];
  EXPECT_EQ(row.substr(0, 10), std::string("a\xe4\xb8\xad") + '\0' + "b\xce\xa9" + "  ");
  for (size_t i = 0; i < d["grid"].size(); i++) {
    std::string text = d["grid"][i];
    size_t cells = 0;
    for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
    EXPECT_EQ(d["grid_attributes"][i].get<std::string>().size(), 2 * cells);
  }
  // The text's colour after the Cursor's cell.
  EXPECT_EQ(d["grid_attributes"][0].get<std::string>().substr(2, 2), "07");

  // An 8-bit document: each byte as the character it shows.
  r = RunOnBytes("\x82\xe4!\n", "", "size 90 64\nframe");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Last()["encoding"], "CP437");
  EXPECT_EQ(r.Last()["grid"][0].get<std::string>().substr(0, 7), "\xc3\xa9\xce\xa3!  ");
}

}  // namespace

namespace {

// A message naming a file shows its UTF-8 name a character a cell, in its
// CP437 form ('?' for a character CP437 lacks), not a byte a cell.
TEST(Encoding, TheStatusLineShowsAUtf8NameAsCharacters) {
  std::string path = FreshFolder() + "na\xc3\xafve \xc2\xa9.txt";
  WriteFile(path, "x\n");
  RunResult r = RunScript({path}, "type y\nkey Ctrl+s\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["status"]).substr(0, 26), "Saved na\x8bve ?.txt, 1 line ");
}

}  // namespace
