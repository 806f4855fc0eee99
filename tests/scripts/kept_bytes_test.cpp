// A file opened, edited on one line and saved keeps every other line's
// bytes: its TABs, trailing spaces, line ends and empty last lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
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
// gets the file's line end (`lineEnd` when it has none) when it had none.
std::string AfterOneEdit(const std::string& bytes, size_t edited, const std::string& lineEnd) {
  std::vector<FileLine> lines = SplitFileLines(bytes);
  std::string& text = lines[edited].Text;
  text = "x" + text;
  text.erase(text.find_last_not_of(' ') + 1);
  if (lines.back().End.empty()) lines.back().End = lines.front().End.empty() ? lineEnd : lines.front().End;
  return Joined(lines);
}

// Opens `path`, goes to its middle line, types one character at its start
// and saves; the saved file must be the original with only that line
// changed. These files are about the bytes of the lines: where the load
// did not take the file's own line end as the document's, F9 sets it first.
void CheckOneLineEdit(const std::string& path) {
  SCOPED_TRACE(path);
  std::string original = ReadFile(path);
  std::vector<FileLine> lines = SplitFileLines(original);
  size_t middle = lines.size() / 2;
  std::string fileEnd = lines.empty() ? "" : lines.front().End;
  RunResult loaded = RunScript({path}, "dump\n");
  ASSERT_EQ(loaded.Status, 0) << loaded.Err;
  std::string documentEnd = loaded.Last()["line_end"] == "CRLF" ? "\r\n" : "\n";
  std::string setEnd = !fileEnd.empty() && fileEnd != documentEnd ? "key F9\nframe\n" : "";
  RunResult r = RunScript({path}, setEnd + "key Alt+g\nframe\ntype " + std::to_string(middle + 1) +
                                      "\nkey Enter\nframe\ndump\ntype x\nframe\nkey Ctrl+s\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 2u);
  ASSERT_EQ(r.Dumps[0]["cursor"], At(static_cast<int>(middle), 0));
  EXPECT_EQ(r.Last()["modified"], false) << "saved";
  std::string saved = ReadFile(path), expected = AfterOneEdit(original, middle, setEnd.empty() ? documentEnd : fileEnd);
  if (saved == expected) return;
  // Name the first line that differs, rather than print two whole files.
  std::vector<FileLine> got = SplitFileLines(saved), want = SplitFileLines(expected);
  for (size_t i = 0; i < std::max(got.size(), want.size()); i++) {
    std::string a = i < got.size() ? got[i].Text + got[i].End : "(none)";
    std::string b = i < want.size() ? want[i].Text + want[i].End : "(none)";
    if (a != b) {
      ADD_FAILURE() << "line " << i + 1 << " (edited " << middle + 1 << ") is\n" << a << "\nnot\n" << b;
      return;
    }
  }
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
      // UTF-8 in several scripts, TABs after wide characters, LF lines
      "caf\xC3\xA9\tna\xC3\xAFve \xE2\x80\x93 ok\n\t\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC  \n"
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\t// \xE2\x82\xAC" "5\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\tx\n"
      "e\xCC\x81\t\xF0\x9F\x98\x80\n\n",
      // a wide-character file: each line's TAB after two or three wide ones
      "\xE4\xB8\x80\xE4\xBA\x8C\t1\n\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\t2\n\xE5\x85\xAD\t3\n"
      "\xE4\xB8\x83\xE5\x85\xAB\t4\n",
      // 8-bit bytes that are no UTF-8, a CP437 box line, CR LF
      "\xC9\xCD\xCD\xBB\r\n\xBA\x82t\xE9\t\xBA\r\n\xC8\xCD\xCD\xBC  \r\n",
  };
  std::string folder = FreshFolder();
  int n = 0;
  for (const char* bytes : files) {
    std::string path = folder + "made" + std::to_string(n++) + ".c";
    WriteFile(path, bytes);
    CheckOneLineEdit(path);
  }
}

// ---- Real files of this machine --------------------------------------------

namespace fs = std::filesystem;

// A plain text file of LF lines that a test may copy: no control bytes but
// TAB and LF (such bytes are dropped at load, with a message), no CR, not
// empty and not huge.
bool IsPlainLfText(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) == 0 || fs::file_size(path, error) > (1 << 20))
    return false;
  std::string bytes = ReadFile(path.string());
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b < 0x20 && b != '\t' && b != '\n';
  });
}

// Up to `wanted` plain text files under `roots` that `kind` accepts,
// spread evenly over all such files in name order (the same machine picks
// the same): from each even step on, the first that is plain text.
std::vector<fs::path> PickFiles(const std::vector<std::string>& roots, const std::function<bool(const fs::path&)>& kind,
                                size_t wanted) {
  std::vector<fs::path> all;
  for (const std::string& root : roots) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         it != end; it.increment(error)) {
      if (error) break;
      if (it->is_regular_file(error) && kind(it->path())) all.push_back(it->path());
    }
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  std::vector<fs::path> picked;
  size_t next = 0;
  for (size_t i = 0; i < wanted && !all.empty(); i++) {
    size_t at = std::max(next, i * all.size() / wanted);
    while (at < all.size() && !IsPlainLfText(all[at])) at++;
    if (at >= all.size()) break;
    picked.push_back(all[at]);
    next = at + 1;
  }
  return picked;
}

bool EndsWith(const fs::path& path, const char* suffix) { return path.filename().string().ends_with(suffix); }

bool IsShellScript(const fs::path& path) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  char head[24] = {};
  size_t got = fread(head, 1, sizeof head - 1, file);
  fclose(file);
  std::string start(head, got);
  for (const char* line : {"#!/bin/sh", "#! /bin/sh", "#!/bin/bash", "#!/usr/bin/env bash", "#!/usr/bin/env sh"})
    if (start.starts_with(line)) return true;
  return false;
}

bool IsMakefile(const fs::path& path) {
  std::string name = path.filename().string();
  return name == "Makefile" || name == "makefile" || name == "GNUmakefile" || name.ends_with(".mk");
}

TEST(KeptBytes, OneLineEditedInRealFilesChangesOnlyThatLine) {
  struct Kind {
    const char* Name;
    std::vector<std::string> Roots;
    std::function<bool(const fs::path&)> Accepts;
  } kinds[] = {
      {"C headers", {"/usr/include"}, [](const fs::path& p) { return EndsWith(p, ".h"); }},
      {"Python modules", {"/usr/lib/python3"}, [](const fs::path& p) { return EndsWith(p, ".py"); }},
      {"shell scripts", {"/usr/bin", "/usr/sbin", "/etc"}, IsShellScript},
      {"makefiles", {"/usr/share", "/usr/lib", "/usr/src"}, IsMakefile},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.Name);
    std::vector<fs::path> files = PickFiles(kind.Roots, kind.Accepts, 50);
    if (files.size() < 50) {
      ADD_FAILURE() << "only " << files.size() << " " << kind.Name << " on this machine";
      continue;
    }
    // Each is edited in a copy of its own, so the machine's file stays.
    std::string folder = FreshFolder();
    int n = 0;
    for (const fs::path& file : files) {
      std::string copy = folder + std::to_string(n++) + "-" + file.filename().string();
      WriteFile(copy, ReadFile(file.string()));
      CheckOneLineEdit(copy);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
