// Files of a gibibyte and more: one is loaded, edited at its top, middle and
// end and saved byte for byte; one past the store's 2 GiB is refused and
// never saved over. Both need room: they are skipped on a machine without
// some gibibytes of memory and disk to spare.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "harness.h"

namespace {

constexpr int64_t GiB = int64_t{1} << 30;
constexpr int64_t NeededRoom = 6 * GiB;

int64_t AvailableMemory() {
  std::ifstream info("/proc/meminfo");
  std::string name, unit;
  int64_t kib = 0;
  while (info >> name >> kib >> unit)
    if (name == "MemAvailable:") return kib * 1024;
  return 0;
}

int64_t FreeDisk(const std::string& folder) {
  struct statvfs s;
  return statvfs(folder.c_str(), &s) == 0 ? static_cast<int64_t>(s.f_bavail) * static_cast<int64_t>(s.f_frsize) : 0;
}

// Why a machine cannot run these tests, or "" when it can.
std::string NoRoom(const std::string& folder) {
  if (AvailableMemory() < NeededRoom) return "less than 6 GiB of memory available";
  if (FreeDisk(folder) < NeededRoom) return "less than 6 GiB free on the disk of " + folder;
  return "";
}

// Line i of the big file: its number, a fixed tail, 40 bytes with the LF.
constexpr int32_t LineBytes = 40;
constexpr int32_t BigLines = static_cast<int32_t>(GiB / LineBytes);
constexpr int32_t MiddleLine = BigLines / 2;
void PutLine(char* to, int32_t i) {
  snprintf(to, LineBytes + 1, "%09d abcdefghijklmnopqrstuvwxyz012\n", i);
}

// The big file's bytes as loaded, or as saved after the three edits: "T"
// before line 0, "M" before the middle line, "E" after the last.
class BigText {
 public:
  explicit BigText(bool edited) : Edited(edited) {}
  // The next bytes into `to` (at most `room`); 0 at the end.
  size_t Next(char* to, size_t room) {
    size_t used = 0;
    while (Line < BigLines && used + LineBytes + 2 <= room) {
      char line[LineBytes + 1];
      PutLine(line, Line);
      if (Edited && (Line == 0 || Line == MiddleLine)) to[used++] = Line == 0 ? 'T' : 'M';
      memcpy(to + used, line, LineBytes);
      used += LineBytes;
      if (Edited && Line == BigLines - 1) {
        to[used - 1] = 'E';
        to[used++] = '\n';
      }
      Line++;
    }
    return used;
  }

 private:
  bool Edited;
  int32_t Line = 0;
};

constexpr size_t Chunk = size_t{1} << 20;

void WriteBigFile(const std::string& path) {
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::string buffer(Chunk, 0);
  BigText text(false);
  for (size_t n; (n = text.Next(buffer.data(), Chunk)) > 0;) ASSERT_EQ(fwrite(buffer.data(), 1, n, file), n);
  ASSERT_EQ(fclose(file), 0);
}

// The offset of the first byte where the file and the edited text differ,
// or -1 when they are the same bytes.
int64_t FirstDifference(const std::string& path) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return 0;
  std::string expected(Chunk, 0), got(Chunk, 0);
  BigText text(true);
  int64_t at = 0;
  for (;;) {
    size_t n = text.Next(expected.data(), Chunk);
    size_t m = fread(got.data(), 1, n ? n : 1, file);
    if (n == 0) {
      fclose(file);
      return m == 0 ? -1 : at;
    }
    if (m != n || memcmp(expected.data(), got.data(), n) != 0) {
      fclose(file);
      size_t i = 0;
      while (i < m && expected[i] == got[i]) i++;
      return at + static_cast<int64_t>(i);
    }
    at += static_cast<int64_t>(n);
  }
}

TEST(BigFile, AGibibyteIsLoadedEditedAtTopMiddleAndEndAndSavedByteForByte) {
  std::string dir = FreshFolder();
  std::string why = NoRoom(dir);
  if (!why.empty()) GTEST_SKIP() << "a 1 GiB file needs room: " << why;
  std::string path = dir + "big.txt";
  WriteBigFile(path);
  // 26,843,545 lines: more than a store of today's size has room for.
  RunResult r = RunScript({path + ":" + std::to_string(MiddleLine + 1)},
                          "type M\nframe\nkey Ctrl+Home\ntype T\nframe\nkey Ctrl+End\ntype E\nframe\n"
                          "key Ctrl+s\nframe\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err.find("message:"), std::string::npos) << r.Err;
  EXPECT_EQ(FirstDifference(path), -1);
  unlink(path.c_str());
}

TEST(BigFile, AFileLargerThanTheStoreIsRefusedAndNeverSavedOver) {
  std::string dir = FreshFolder();
  std::string why = NoRoom(dir);
  if (!why.empty()) GTEST_SKIP() << "a 2 GiB file needs room: " << why;
  // A sparse file just over 2 GiB: its NULs are dropped as they are read,
  // so the store never fills, and the size alone says it is too big.
  std::string path = dir + "huge.txt";
  const std::string head = "head\n";
  const int64_t size = 2 * GiB + 16;
  WriteFile(path, head);
  ASSERT_EQ(truncate(path.c_str(), size), 0);
  // Save asks for a name; given the file's own, it asks whether to lose the
  // rest, and the answer is no.
  RunResult r = RunScript({path}, "type x\nframe\nanswer " + path + "\nkey Ctrl+s\nframe\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Err.find("message: Yoz: WARNING: File is too big, so it will be truncated. It will not be saved over."),
            std::string::npos)
      << r.Err;
  EXPECT_NE(r.Err.find(path + " was not loaded whole: "), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("Replace it?: no"), std::string::npos) << r.Err;
  FILE* file = fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char start[8] = {};
  EXPECT_EQ(fread(start, 1, head.size(), file), head.size());
  EXPECT_EQ(std::string(start), head);
  ASSERT_EQ(fseeko(file, 0, SEEK_END), 0);
  EXPECT_EQ(ftello(file), size);
  fclose(file);
  unlink(path.c_str());
}

}  // namespace
