// Recovery copies: every way of abandoning a modified document leaves one
// copy of its text, as a save writes it, in the settings folder's
// "recovery" folder; the folder keeps the newest 50; nothing is asked, the
// status line names the copy, and a copy that cannot be written never stops
// the action. Each
// test's program folder has a "portable" folder, so the copies stay in the
// test's own folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>

#include "app/frame.h"
#include "core_fixture.h"
#include "document/recovery.h"
#include "document/title.h"
#include "harness.h"

namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

std::string LocalTimeNow() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A program folder with "portable" and a change log, and files beside it.
class Recovery : public ::testing::Test {
 protected:
  char folder[4096] = {};
  std::string dir, program, recovery;
  void SetUp() override {
    // F2 and Ctrl+F2 change the current folder of the test process.
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    dir = FreshFolder();
    program = dir + "program/";
    recovery = program + "portable/recovery/";
    fs::create_directories(program + "portable");
    WriteFile(program + "changelog.txt", "log\r\n");
  }
  void TearDown() override { EXPECT_EQ(chdir(folder), 0); }

  std::string File(const std::string& name, const std::string& text) {
    WriteFile(dir + name, text);
    return dir + name;
  }
  // Every run starts as the first: no file has a kept place.
  RunResult Run(const std::string& file, const std::string& script, Strings options = {}) {
    fs::remove(program + "portable/positions.txt");
    options.insert(options.end(), {"--program-dir", program, file});
    return RunScript(options, script);
  }
  // The names of the files in the recovery folder, sorted; none when there
  // is no folder.
  Strings Copies() {
    Strings names;
    if (!fs::is_directory(recovery)) return names;
    for (auto& entry : fs::directory_iterator(recovery))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

const char* const NewKeys = "key Alt+f\nframe\nkey n\nframe\n";

// Each way of abandoning the document, after `type typed` at the start of
// main.c: what is shown afterwards proves that the action happened.
struct Abandon {
  const char* Name;
  std::string Script;
  const char* FileAfter;  // the current file's name afterwards ("" for none, "-" after Exit)
};

std::vector<Abandon> Abandons(const std::string& other) {
  return {
      {"New", std::string(NewKeys) + "dump\n", ""},
      {"Open", "answer " + other + "\nkey Alt+f\nframe\nkey o\nframe\ndump\n", "other.txt"},
      {"Open the same file again", "answer main.c\nkey Alt+f\nframe\nkey o\nframe\ndump\n", "main.c"},
      {"F2", "key F2\nframe\ndump\n", "main.c"},
      {"Ctrl+F2", "key Ctrl+F2\nframe\ndump\n", "changelog.txt"},
      {"Exit", "key Alt+f\nframe\nkey x\nframe\ndump\n", "-"},
      {"end of the run", "dump\n", "main.c"},
  };
}

TEST_F(Recovery, EachAbandonOfAModifiedDocumentKeepsOneCopyOfItsText) {
  std::string other = File("other.txt", "other\r\n");
  std::regex pattern("(\\d{8}-\\d{6})-main\\.c");
  for (const Abandon& a : Abandons(other)) {
    SCOPED_TRACE(a.Name);
    fs::remove_all(recovery);
    std::string main = File("main.c", "int x;\n");
    std::string before = LocalTimeNow();
    RunResult r = Run(main, "type typed\nframe\n" + a.Script);
    std::string after = LocalTimeNow();
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");  // no message box, also not at shutdown
    if (std::string(a.FileAfter) == "-") {
      EXPECT_TRUE(r.Dumps.empty());  // Exit ended the run at once
    } else {
      ASSERT_EQ(r.Dumps.size(), 1u);
      EXPECT_EQ(fs::path(Bytes(r.Last()["file"])).filename().string(), a.FileAfter);
    }
    EXPECT_EQ(ReadFile(main), "int x;\n");  // nothing was saved
    Strings copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(copies[0], match, pattern)) << copies[0];
    EXPECT_LE(before, match[1].str());
    EXPECT_LE(match[1].str(), after);
    EXPECT_EQ(ReadFile(recovery + copies[0]), "typedint x;\n");
    // The status line names the copy (F2 says first what it reloaded).
    if (!r.Dumps.empty() && std::string(a.Name) != "end of the run") {
      std::string status = Bytes(r.Last()["status"]), said = "Recovery copy kept: " + copies[0] + " ";
      if (std::string(a.Name) == "F2") said = "Reloaded main.c; " + said;
      // The relative name is looked for in the test's own folder: not there,
      // the open fails and says so; the copy is the end of the run's.
      if (std::string(a.Name) == "Open the same file again") said = "Could not open main.c ";
      EXPECT_EQ(status.substr(0, said.size()), said);
    }
  }
}

TEST_F(Recovery, AnUnmodifiedOrUnabandonedDocumentKeepsNothing) {
  std::string other = File("other.txt", "other\r\n");
  std::string main = File("main.c", "int x;\n");
  for (const Abandon& a : Abandons(other)) {
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(Run(main, a.Script).Status, 0);
    // Typed, then undone back to the text loaded.
    EXPECT_EQ(Run(main, "type typed\nframe\nkey Ctrl+z\nframe\n" + a.Script).Status, 0);
  }
  // Saved, then left.
  EXPECT_EQ(Run(main, "type typed\nframe\nkey Alt+f\nframe\nkey s\nframe\n" + std::string(NewKeys)).Status, 0);
  EXPECT_EQ(ReadFile(main), "typedint x;\n");
  EXPECT_EQ(Copies(), Strings{});

  // A file that cannot be opened replaces nothing: the copy comes only when
  // the document is left at the end of the run.
  RunResult r = Run(main, "type more\nframe\nanswer missing.c\nkey Alt+f\nframe\nkey o\nframe\ntype !\nframe\ndump\n");
  EXPECT_EQ(Lines(r.Last()), Strings{"more!typedint x;"});
  Strings copies = Copies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(recovery + copies[0]), "more!typedint x;\n");
}

TEST_F(Recovery, TheCopyIsInTheDocumentsLineEndModeWithItsBytesAsTheyAre) {
  struct Case {
    const char* Keys;
    const char* Bytes;
  };
  // The file's lines end in CR LF: CRLF, and F9 toggles it; the TABs and
  // spaces are written as they are in either TAB mode (F10).
  const Case cases[] = {
      {"", "\txz\r\n  y\r\n"},
      {"key F9\n", "\txz\n  y\n"},
      {"key F10\n", "\txz\r\n  y\r\n"},
      {"key F9 F10\n", "\txz\n  y\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    fs::remove_all(recovery);
    std::string tabbed = File("tabbed.c", "\tx\r\n  y\r\n");
    ASSERT_EQ(Run(tabbed, std::string(c.Keys) + "key End\ntype z\nframe\n" + NewKeys).Status, 0);
    Strings copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0].ends_with("-tabbed.c")) << copies[0];
    EXPECT_EQ(ReadFile(recovery + copies[0]), c.Bytes);
  }
}

TEST_F(Recovery, NamesGetASequenceWithinASecondAndUnsafeCharactersAreReplaced) {
  struct Case {
    std::string File;  // the document's file-name part; "" for none
    Strings Parts;     // the name parts of two copies made in one second
  };
  // POSIX allows what Windows does not; a name without an ending, and one
  // that starts with a dot.
  const Case cases[] = {
      {"a:b?c*.h", {"a_b_c_.h", "a_b_c_-2.h"}},
      {"Makefile", {"Makefile", "Makefile-2"}},
      {".profile", {".profile", ".profile-2"}},
      {"", {"untitled", "untitled-2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    fs::remove_all(recovery);
    // The first copy when the file is opened again (or New), the second at
    // the end of the run.
    Strings args = {"--program-dir", program};
    std::string leave = NewKeys;
    if (!c.File.empty()) {
      args.push_back(File(c.File, ""));
      leave = "answer " + dir + c.File + "\nkey Alt+f\nframe\nkey o\nframe\n";
    }
    RunResult r = RunScript(args, "type one\nframe\n" + leave + "type two\nframe\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    Strings copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    if (copies[0].substr(0, 15) == copies[1].substr(0, 15)) {
      Strings parts = {copies[0].substr(16), copies[1].substr(16)};
      std::sort(parts.begin(), parts.end());
      Strings expected = c.Parts;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(parts, expected);
    } else {  // the run crossed into the next second
      EXPECT_EQ(copies[0].substr(16), c.Parts[0]);
      EXPECT_EQ(copies[1].substr(16), c.Parts[0]);
    }
  }
}

TEST_F(Recovery, TheFolderKeepsTheNewestFiftyAndNothingElseIsTouched) {
  fs::create_directories(recovery + "19990101-000000-folder");
  WriteFile(recovery + "notes.txt", "mine");
  WriteFile(recovery + "20200101-000000", "mine too");
  std::string script;
  for (int i = 1; i <= 52; i++) script += "type text" + std::to_string(i) + "\nframe\n" + NewKeys;
  RunResult r = RunScript({"--program-dir", program}, script);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  Strings texts;
  for (const std::string& name : Copies())
    if (name != "notes.txt" && name != "20200101-000000") texts.push_back(ReadFile(recovery + name));
  Strings expected;
  for (int i = 3; i <= 52; i++) expected.push_back("text" + std::to_string(i) + "\r\n");
  std::sort(texts.begin(), texts.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(texts, expected);  // the two oldest went, by time and then by sequence
  EXPECT_EQ(ReadFile(recovery + "notes.txt"), "mine");
  EXPECT_EQ(ReadFile(recovery + "20200101-000000"), "mine too");
  EXPECT_TRUE(fs::is_directory(recovery + "19990101-000000-folder"));
}

TEST_F(Recovery, ACopyThatCannotBeWrittenNeverStopsTheAction) {
  struct Case {
    const char* Name;
    Strings Options;
    bool RecoveryIsAFile;
  };
  const Case cases[] = {
      {"recovery is a plain file", {}, true},
      {"the disk is full", {"--save-write-limit", "4"}, false},
  };
  std::string other = File("other.txt", "other\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(program + "portable/recovery");
    if (c.RecoveryIsAFile) WriteFile(program + "portable/recovery", "a file");
    std::string main = File("main.c", "int x;\n");
    RunResult r = Run(main,
                      "type typed\nframe\n" + std::string(NewKeys) + "dump\ntype again\nframe\nanswer " + other +
                          "\nkey Alt+f\nframe\nkey o\nframe\ndump\ntype last\nframe\n",
                      c.Options);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    ASSERT_EQ(r.Dumps.size(), 2u);
    EXPECT_EQ(Lines(r.Dumps[0]), Strings{""});
    EXPECT_EQ(Lines(r.Dumps[1]), Strings{"other"});
    std::string said = "No recovery copy could be kept ";
    EXPECT_EQ(Bytes(r.Dumps[0]["status"]).substr(0, said.size()), said);
    if (c.RecoveryIsAFile) {
      EXPECT_EQ(ReadFile(program + "portable/recovery"), "a file");
    } else {
      EXPECT_EQ(Copies(), Strings{});  // no part of a copy is left
    }
  }
}

// A "recovery" that is a link to another folder is not the recovery folder:
// nothing is written or removed there. Inside the real folder a link named
// like a copy is neither pruned nor followed.
TEST_F(Recovery, NoLinkIsFollowedForTheFolderOrItsCopies) {
  std::string photos = dir + "photos/";
  fs::create_directories(photos);
  Strings names;
  for (int i = 1; i <= 60; i++) {
    char name[64];
    snprintf(name, sizeof name, "20190101-120000-IMG%03d.jpg", i);
    names.push_back(name);
    WriteFile(photos + name, "photo");
  }
  std::sort(names.begin(), names.end());
  auto photosNow = [&] {
    Strings now;
    for (auto& entry : fs::directory_iterator(photos)) now.push_back(entry.path().filename().string());
    std::sort(now.begin(), now.end());
    return now;
  };
  fs::create_directory_symlink(photos, program + "portable/recovery");
  std::string script;
  for (int i = 1; i <= 3; i++) script += "type text" + std::to_string(i) + "\nframe\n" + NewKeys;
  RunResult r = RunScript({"--program-dir", program}, script);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(photosNow(), names);

  // A real folder, full, with the oldest "copy" a link to a photo.
  fs::remove(program + "portable/recovery");
  fs::create_directories(recovery);
  fs::create_symlink(photos + names[0], recovery + "19000101-000000-old.jpg");
  for (int i = 0; i < RecoveryCopiesKept; i++) WriteFile(recovery + "20000101-000000-c" + std::to_string(i), "old");
  r = RunScript({"--program-dir", program}, script);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(photosNow(), names);
  EXPECT_EQ(ReadFile(photos + names[0]), "photo");
  EXPECT_TRUE(fs::is_symlink(recovery + "19000101-000000-old.jpg"));
  // The files named like copies are not Yoz's: they all stay beside the three new copies.
  int copies = 0;
  for (auto& entry : fs::directory_iterator(recovery)) copies += entry.is_regular_file() && !entry.is_symlink();
  EXPECT_EQ(copies, RecoveryCopiesKept + 3);
  for (int i = 0; i < RecoveryCopiesKept; i++) EXPECT_EQ(ReadFile(recovery + "20000101-000000-c" + std::to_string(i)), "old");
}

// Only copies Yoz wrote are pruned: thousands of the user's own files with
// dated names stay, while its own copies are still cut to the newest.
TEST_F(Recovery, OnlyTheCopiesYozWroteArePruned) {
  fs::create_directories(recovery);
  Strings foreign;
  for (int i = 0; i < 5000; i++) {
    char name[64];
    snprintf(name, sizeof name, "2010%02d%02d-120000-scan%04d.txt", 1 + i % 12, 1 + i % 28, i);
    foreign.push_back(name);
    WriteFile(recovery + name, "mine");
  }
  std::sort(foreign.begin(), foreign.end());
  std::string script;
  for (int i = 1; i <= RecoveryCopiesKept + 2; i++) script += "type text" + std::to_string(i) + "\nframe\n" + NewKeys;
  RunResult r = RunScript({"--program-dir", program}, script);
  ASSERT_EQ(r.Status, 0) << r.Err;
  Strings own;
  for (const std::string& name : Copies())
    if (!std::binary_search(foreign.begin(), foreign.end(), name)) own.push_back(ReadFile(recovery + name));
  std::sort(own.begin(), own.end());
  Strings expected;
  for (int i = 3; i <= RecoveryCopiesKept + 2; i++) expected.push_back("text" + std::to_string(i) + "\r\n");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(own, expected);
  int survived = 0;
  for (const std::string& name : foreign) survived += ReadFile(recovery + name) == "mine";
  EXPECT_EQ(survived, 5000);
}

// The window procedure's call at the end of the session, then at the
// window's close and destroy: the text is kept once until it changes.
class RecoveryCore : public CoreTest {};

TEST_F(RecoveryCore, TheSessionEndKeepsEachTextOnce) {
  std::string dir = FreshFolder();
  fs::create_directories(dir + "portable");
  Headless.ProgramFolder = dir;
  std::string recovery = dir + "portable/recovery/";
  auto count = [&] { return std::distance(fs::directory_iterator(recovery), fs::directory_iterator{}); };

  SetDocumentLines({"one"});
  EditorSessionEnding();
  EXPECT_FALSE(fs::exists(recovery));  // not modified
  UpdateTitle(true);
  EditorSessionEnding();
  EditorSessionEnding();
  EXPECT_EQ(count(), 1);
  SetDocumentLines({"two"});
  EditorSessionEnding();
  EditorShutdown();
  EXPECT_EQ(count(), 2);
  Strings texts;
  for (auto& entry : fs::directory_iterator(recovery)) texts.push_back(ReadFile(entry.path().string()));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (Strings{"one\r\n", "two\r\n"}));
  EXPECT_TRUE(Headless.Messages.empty());
}

}  // namespace
