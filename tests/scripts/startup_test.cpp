#include <gtest/gtest.h>

#include "harness.h"

namespace {

TEST(Startup, WithoutArgumentsTheDocumentIsOneEmptyLine) {
  for (auto args : {std::vector<std::string>{}, std::vector<std::string>{"a.txt", "b.txt"}}) {
    RunResult r = RunScript(args, "frame\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json& d = r.Last();
    EXPECT_EQ(d["title"], "Yoz");
    EXPECT_EQ(Lines(d), (std::vector<std::string>{""}));
    EXPECT_EQ(d["mode"], 15);
    EXPECT_EQ(d["file"], "");
    EXPECT_EQ(d["status"], "1:1:1 CRLF SPACE");
    EXPECT_EQ(d["window"], "maximized");
  }
}

TEST(Startup, LoadsTheOneFileNamedWithSpacesAndHighBytes) {
  std::string folder = FreshFolder();
  std::string path = folder + "my file \xC3\xA9.c";
  WriteFile(path, "int main()\r\n{\r\n\treturn 0;\r\n}\r\n");
  RunResult r = RunScript({path}, "frame\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& d = r.Last();
  EXPECT_EQ(Bytes(d["file"]), path);
  EXPECT_EQ(Bytes(d["previous"]), path);
  EXPECT_EQ(Bytes(d["title"]), "Yoz - my file \xC3\xA9.c");
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"int main()", "{", "\treturn 0;", "}"}));
  EXPECT_EQ(d["tab_mode"], "TAB");
  EXPECT_EQ(d["status"], "1:1:4 CRLF TAB");
  EXPECT_EQ(d["modified"], false);
}

// The driver's arguments reach the editor as they are: quotes, backslashes
// and blanks in a name are the name's own characters.
TEST(Startup, LoadsAFileWhoseNameHoldsQuotesOrBackslashes) {
  for (std::string name : {"say \"hi\".c", "a\" b.c", "\"", "a\\\"b\\", "two\t\"  \".c"}) {
    std::string path = FreshFolder() + name;
    WriteFile(path, "x\r\n");
    RunResult r = RunScript({path}, "dump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Bytes(r.Last()["file"]), path) << name;
    EXPECT_EQ(Lines(r.Last()), (std::vector<std::string>{"x"})) << name;
  }
}

TEST(Startup, AMissingFileKeepsItsNameAndTheTitle) {
  std::string path = FreshFolder() + "new.c";
  RunResult r = RunScript({path}, "dump\n");
  ASSERT_EQ(r.Status, 0);
  EXPECT_EQ(Bytes(r.Last()["file"]), path);
  EXPECT_EQ(r.Last()["title"], "Yoz");
}

TEST(Startup, StoreReservationSettlesOrFails) {
  std::string path = FreshFolder() + "big.txt";
  WriteFile(path, std::string(200000, 'x'));
  // 300,000 bytes: the largest 64 KiB step below 256 MiB that fits is
  // 0x40000 + 0x0000 = 262,144 bytes, so the text holds 131,072.
  RunResult r = RunScript({"--store", "300000", path}, "dump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Bytes(r.Last()["lines"][0]).size(), 131072u);
  EXPECT_NE(r.Err.find("message: Yoz: WARNING: File is too big, so it will be truncated"), std::string::npos);

  r = RunScript({"--store", "200000", path}, "dump\n");
  EXPECT_EQ(r.Status, -1);
  EXPECT_TRUE(r.Dumps.empty());
  EXPECT_NE(r.Err.find("message: Yoz: NOT ENOUGH MEMORY!"), std::string::npos);
}

TEST(Startup, ScriptErrorsStopWithStatusTwo) {
  for (const char* script : {"frame\nbogus\ndump\n", "key NoSuchKey\n", "frame x\n", "type \xC3\xA9\n"}) {
    RunResult r = RunScript({}, script);
    EXPECT_EQ(r.Status, 2) << script;
    EXPECT_NE(r.Err.find("script line"), std::string::npos) << r.Err;
    EXPECT_TRUE(r.Dumps.empty());
  }
}

TEST(Startup, ClockAdvancesByTheWaitOfEachTurn) {
  // A turn with no motion waits 128 ms; the clock is read at the start of
  // each turn, and the dumps are identical run to run.
  RunResult a = RunScript({}, "frame 3\ndump\nframe\ndump\n");
  RunResult b = RunScript({}, "frame 3\ndump\nframe\ndump\n");
  ASSERT_EQ(a.Dumps.size(), 2u);
  EXPECT_EQ(a.Dumps[0]["clock"], 256);
  EXPECT_EQ(a.Dumps[1]["clock"], 384);
  EXPECT_EQ(a.Out, b.Out);
}

}  // namespace
