// Saving never hurts a file: refused saves leave it byte for byte, a save
// keeps what the file is (link, hard links, owner, mode), nothing beside it is
// touched, and loads that did not bring the whole file in cannot lead to a
// save over it. Some cases need a second user: as root they run the driver
// as `nobody` through setpriv; otherwise they are skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "harness.h"

namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;
const char* const SaveError = "ERROR: Could not save file!";
const char* const NotWhole = "The file was not loaded whole, so it is not saved over!";
// Types a character (the document is then modified) and saves by the menu.
const char* const EditAndSave = "type x\nframe\nkey Alt+f\nframe\nkey s\nframe\ndump\n";

class SaveSafety : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override { dir = FreshFolder(); }

  std::string File(const std::string& name, const std::string& text) {
    WriteFile(dir + name, text);
    return dir + name;
  }
  // The folder's names, sorted.
  Strings Names() {
    Strings names;
    for (auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static Strings Messages(const RunResult& r) {
    Strings texts;
    for (auto& m : r.Last()["messages"]) texts.push_back(m[1].get<std::string>());
    return texts;
  }
  // Runs the driver as a separate process behind `prefix` (setpriv, unshare).
  RunResult RunProcess(const std::string& prefix, const Strings& args, const std::string& script) {
    std::string scriptPath = dir + "../" + fs::path(dir).parent_path().filename().string() + ".script";
    WriteFile(scriptPath, script);
    chmod(scriptPath.c_str(), 0644);
    std::string command = prefix + " " YOZ_HEADLESS_EXE " --script '" + scriptPath + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " > '" + scriptPath + ".out' 2>&1";
    RunResult r;
    r.Status = system(command.c_str());
    r.Out = ReadFile(scriptPath + ".out");
    size_t start = 0;
    for (size_t end; (end = r.Out.find('\n', start)) != std::string::npos; start = end + 1)
      if (r.Out[start] == '{') r.Dumps.push_back(Json::parse(r.Out.substr(start, end - start)));
    return r;
  }
  // As `nobody`; false when this process cannot switch users.
  bool AsNobody() { return geteuid() == 0; }
  RunResult RunAsNobody(const Strings& args, const std::string& script) {
    return RunProcess("setpriv --reuid=65534 --regid=65534 --clear-groups", args, script);
  }
};

#define NEED_SECOND_USER() \
  if (!AsNobody()) GTEST_SKIP() << "needs root to run the driver as a second user (nobody)"

struct stat Stat(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// A refused save: the one message with the system's reason, the old bytes,
// the modified mark kept.
void ExpectRefused(const RunResult& r, const std::string& path, const std::string& old, const std::string& reason) {
  ASSERT_FALSE(r.Dumps.empty()) << r.Out << r.Err;
  Strings texts;
  for (auto& m : r.Last()["messages"]) texts.push_back(m[1].get<std::string>());
  EXPECT_EQ(texts, (Strings{std::string(SaveError) + " (" + reason + ")"}));
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(r.Last()["modified"], true);
}

void ExpectSaved(const RunResult& r, const std::string& path, const std::string& text) {
  ASSERT_FALSE(r.Dumps.empty()) << r.Out << r.Err;
  EXPECT_TRUE(r.Last()["messages"].empty()) << r.Last()["messages"];
  EXPECT_EQ(ReadFile(path), text);
  EXPECT_EQ(r.Last()["modified"], false);
}

TEST_F(SaveSafety, NothingBesideTheFileIsTouchedOrFollowed) {
  // Someone's NAME.yoz~, and a link at a name beside the file aimed at
  // another file of ours: neither is written, the file stays a plain file.
  std::string path = File("a.c", "old\r\n");
  std::string other = File("precious", "keep\n");
  File("a.c.yoz~", "someone's\n");
  symlink(other.c_str(), (dir + "a.c.yoz-link").c_str());
  RunResult r = RunScript({path}, EditAndSave);
  ExpectSaved(r, path, "xold\r\n");
  EXPECT_TRUE(S_ISREG(Stat(path).st_mode));
  EXPECT_EQ(ReadFile(other), "keep\n");
  EXPECT_EQ(ReadFile(dir + "a.c.yoz~"), "someone's\n");
  EXPECT_EQ(Names(), (Strings{"a.c", "a.c.yoz-link", "a.c.yoz~", "precious"}));
}

TEST_F(SaveSafety, AFullDiskLeavesTheOldFileWhole) {
  // Writes fail after 3 bytes: by a rename, and in place (a file with two
  // names), the old bytes stay and nothing is left beside them.
  std::string old = "old text that is longer\r\n";
  std::string path = File("a.c", old);
  RunResult r = RunScript({"--save-write-limit", "3", path}, EditAndSave);
  ExpectRefused(r, path, old, "No space left on device");
  EXPECT_EQ(Names(), (Strings{"a.c"}));

  ASSERT_EQ(link(path.c_str(), (dir + "b.c").c_str()), 0);
  r = RunScript({"--save-write-limit", "3", path}, EditAndSave);
  ExpectRefused(r, path, old, "No space left on device");
  EXPECT_EQ(Stat(path).st_nlink, 2u);
  EXPECT_EQ(Names(), (Strings{"a.c", "b.c"}));
}

TEST_F(SaveSafety, ARealFullDiskLeavesTheOldFileWhole) {
  if (system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "mounting not allowed; the injected failure covers it";
  // A 64 KiB tmpfs holding a 40 KiB file: the new text of 50 KiB cannot be
  // had beside it nor in place (the old bytes are kept in the same tmpfs).
  std::string old(40000, 'o');
  std::string script = "type x\nframe\nkey Alt+f\nframe\nkey s\nframe\ndump\n";
  std::string lines;
  for (int i = 0; i < 100; i++) lines += std::string(498, 'n') + "\r\n";
  File("new.txt", lines);
  File("script", "answer " + dir + "m/a.c\nkey Alt+f\nframe\nkey a\nframe\ndump\n");
  std::string command = "unshare -m sh -c 'mkdir -p " + dir + "m && mount -t tmpfs -o size=64k tmpfs " + dir +
                        "m && printf %s " + old + " > " + dir + "m/a.c && TMPDIR=" + dir + "m " YOZ_HEADLESS_EXE
                        " --script " + dir + "script " + dir + "new.txt > " + dir + "out 2>&1; cat " + dir +
                        "m/a.c > " + dir + "after; ls -A " + dir + "m > " + dir + "left'";
  ASSERT_EQ(system(command.c_str()), 0) << ReadFile(dir + "out");
  EXPECT_EQ(ReadFile(dir + "after"), old);
  EXPECT_EQ(ReadFile(dir + "left"), "a.c\n");
  EXPECT_NE(ReadFile(dir + "out").find(std::string(SaveError) + " (No space left on device)"), std::string::npos)
      << ReadFile(dir + "out");
}

TEST_F(SaveSafety, ASaveKeepsALinkHardLinksModeAndOwner) {
  std::string real = File("real.c", "old\n");
  std::string link = dir + "link.c";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ExpectSaved(RunScript({link}, EditAndSave), real, "xold\n");
  EXPECT_TRUE(S_ISLNK(Stat(link).st_mode));

  std::string second = dir + "second.c";
  ASSERT_EQ(::link(real.c_str(), second.c_str()), 0);
  chmod(real.c_str(), 0640);
  ExpectSaved(RunScript({second}, EditAndSave), real, "xxold\n");
  EXPECT_EQ(Stat(real).st_nlink, 2u);
  EXPECT_EQ(Stat(real).st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), (Strings{"link.c", "real.c", "second.c"}));

  if (geteuid() != 0) return;
  // The administrator saving another user's file leaves it theirs.
  ASSERT_EQ(chown(real.c_str(), Nobody, Nobody), 0);
  ExpectSaved(RunScript({real}, EditAndSave), real, "xxxold\n");
  EXPECT_EQ(Stat(real).st_uid, Nobody);
  EXPECT_EQ(Stat(real).st_gid, Nobody);
}

// What a command prints, or "" when it fails.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : "";
}

TEST_F(SaveSafety, ASaveByRenameKeepsTheExtendedAttributesAndTheAccessList) {
  std::string path = File("tagged.c", "old\n");
  if (system(("setfattr -n user.tag -v reviewed '" + path + "' 2>/dev/null").c_str()) != 0 ||
      system(("setfacl -m u:nobody:rw '" + path + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "this file system takes no user attributes or access lists";
  std::string acl = Output("getfacl -c '" + path + "'");
  ASSERT_NE(acl.find("user:nobody:rw-"), std::string::npos) << acl;
  ino_t before = Stat(path).st_ino;
  ExpectSaved(RunScript({path}, "type x\nframe\nkey Ctrl+s\nframe\ndump\n"), path, "xold\n");
  EXPECT_NE(Stat(path).st_ino, before);  // a new file took the old one's place
  EXPECT_EQ(Output("getfattr --only-values -n user.tag '" + path + "'"), "reviewed");
  EXPECT_EQ(Output("getfacl -c '" + path + "'"), acl);
  EXPECT_EQ(Names(), (Strings{"tagged.c"}));
}

TEST_F(SaveSafety, AnAttributeThatCannotBeCopiedMeansASaveInPlace) {
  NEED_SECOND_USER();
  // Nobody's own file in nobody's folder would be renamed over, but only
  // the administrator may set a file capability on the new file.
  chown(dir.c_str(), Nobody, Nobody);
  std::string path = File("tool.c", "old\n");
  chown(path.c_str(), Nobody, Nobody);
  if (system(("setcap cap_net_raw+ep '" + path + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no setcap, or this file system takes no capabilities";
  ino_t before = Stat(path).st_ino;
  ExpectSaved(RunAsNobody({path}, EditAndSave), path, "xold\n");
  EXPECT_EQ(Stat(path).st_ino, before);
  EXPECT_EQ(Stat(path).st_uid, Nobody);
  EXPECT_EQ(Names(), (Strings{"tool.c"}));
}

TEST_F(SaveSafety, AFileTheUserMayNotWriteIsNeverReplaced) {
  NEED_SECOND_USER();
  // The folder is nobody's own, so a rename would succeed there.
  chown(dir.c_str(), Nobody, Nobody);
  std::string readOnly = File("ro.c", "read only\n");
  chown(readOnly.c_str(), Nobody, Nobody);
  chmod(readOnly.c_str(), 0444);
  std::string roots = File("root.c", "root's\n");
  chmod(roots.c_str(), 0644);
  for (const std::string& path : {readOnly, roots}) {
    struct stat before = Stat(path);
    RunResult r = RunAsNobody({path}, EditAndSave);
    ExpectRefused(r, path, path == roots ? "root's\n" : "read only\n", "Permission denied");
    struct stat after = Stat(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
  }
  EXPECT_EQ(Names(), (Strings{"ro.c", "root.c"}));
}

TEST_F(SaveSafety, AWritableFileInAStickyFolderIsSavedInPlace) {
  NEED_SECOND_USER();
  chmod(dir.c_str(), 01777);
  std::string path = File("shared.c", "shared\n");
  chmod(path.c_str(), 0666);
  struct stat before = Stat(path);
  ExpectSaved(RunAsNobody({path}, EditAndSave), path, "xshared\n");
  struct stat after = Stat(path);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(Names(), (Strings{"shared.c"}));
}

TEST_F(SaveSafety, ABindMountedFileIsSavedInPlace) {
  if (system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "mounting not allowed here";
  std::string path = File("mounted.c", "old\n");
  std::string source = File("source.c", "bound\n");
  File("script", EditAndSave);
  std::string command = "unshare -m sh -c 'mount --bind " + source + " " + path + " && " YOZ_HEADLESS_EXE
                        " --script " + dir + "script " + path + " > " + dir + "out 2>&1'";
  ASSERT_EQ(system(command.c_str()), 0) << ReadFile(dir + "out");
  EXPECT_EQ(ReadFile(dir + "out").find("message: "), std::string::npos) << ReadFile(dir + "out");
  EXPECT_EQ(ReadFile(source), "xbound\n");
  EXPECT_EQ(ReadFile(path), "old\n");
}

TEST_F(SaveSafety, OnlyRegularFilesLoadAndNothingBlocks) {
  // A pipe with no writer would block a plain open: from the command line,
  // from Open, and as the target of a save.
  std::string fifo = dir + "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  std::string path = File("a.c", "text\n");
  RunResult r = RunScript({path}, "key Alt+f\nframe\nanswer " + fifo + "\nkey o\nframe\ndump\n");
  EXPECT_EQ(r.Last()["file"], path);
  EXPECT_EQ(Lines(r.Last()), (Strings{"text"}));
  r = RunScript({path}, "key Alt+f\nframe\nanswer " + fifo + "\nkey a\nframe\ndump\n");
  EXPECT_EQ(r.Last()["file"], path);
  EXPECT_EQ(r.Last()["messages"].size(), 1u);
  r = RunScript({fifo}, "dump\n");
  EXPECT_EQ(Lines(r.Last()), (Strings{""}));
}

// After a load that did not bring the whole file in, Save opens Save as and a
// plain save (F5's) is refused with a message; the file keeps its bytes.
TEST_F(SaveSafety, APartialLoadIsNotSavedOver) {
  std::string big(300000, 'b');
  std::string many(4194400, '\n');
  many[0] = 'm';
  std::string fifo = dir + "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  struct Case {
    std::string Path, Old;
    Strings Args, Messages;
  } cases[] = {
      {File("big.c", big), big, {"--store", "262144"}, {"WARNING: File is too big, so it will be truncated. It will not be saved over."}},
      // A store of 16 MiB: its line table has room for 4,194,303 lines.
      {File("many.c", many), many, {"--store", "16777216"}, {"File has too many lines!"}},
      {fifo, "", {}, {}},
  };
  for (Case& c : cases) {
    Strings args = c.Args;
    args.push_back(c.Path);
    // Save asks for a name: cancelled, nothing is written.
    RunResult r = RunScript(args, "key Delete\nframe\nkey Alt+f\nframe\nanswer cancel\nkey s\nframe\ndump\n");
    Strings texts;
    for (auto& m : r.Last()["messages"]) texts.push_back(m[1].get<std::string>());
    EXPECT_EQ(texts, c.Messages) << c.Path;
    EXPECT_EQ(r.Last()["modified"], true);
    if (c.Path != fifo) {
      EXPECT_EQ(ReadFile(c.Path), c.Old) << c.Path;
    }
    EXPECT_EQ(r.Last()["file"], c.Path);
  }
  // The user may choose the name itself and say Yes to what it loses: then
  // it is saved. Without the Yes it is not.
  RunResult r = RunScript({"--store", "262144", dir + "big.c"},
                          "key Alt+f\nframe\nanswer " + dir + "big.c\nkey s\nframe\ndump\n");
  EXPECT_EQ(r.Last()["modified"], false);
  EXPECT_EQ(ReadFile(dir + "big.c"), big);
  EXPECT_EQ(r.Last()["messages"][1][1],
            dir + "big.c was not loaded whole: its last 168928 bytes will be lost. Replace it?");
  r = RunScript({"--store", "262144", dir + "big.c"},
                "key Alt+f\nframe\nanswer " + dir + "big.c\nquestion yes\nkey s\nframe\ndump\n");
  EXPECT_EQ(r.Last()["modified"], false);
  EXPECT_EQ(ReadFile(dir + "big.c").size(), 131072u + 2);
  // A new name on the command line saves as always.
  std::string fresh = dir + "new.c";
  ExpectSaved(RunScript({fresh}, EditAndSave), fresh, "x\r\n");
}

}  // namespace
