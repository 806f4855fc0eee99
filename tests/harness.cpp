#include "harness.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/edit.h"
#include "document/text_store.h"
#include "driver/driver.h"
#include "platform/headless/headless.h"

// The tests never write to the user's own settings folder: a run whose
// program folder has no "portable" folder has its settings folder (and its
// recovery copies) under this process's folder in /tmp. It holds a
// settings file from the start, so that no run is the first start ever
// (which greets with a hint) unless a test removes it. Process ids come
// round again: what an earlier process of the same id left there (settings
// it flipped, such as the line numbers) is cleared first.
static const std::string OwnSettingsFolder = [] {
  std::string folder = "/tmp/yoz-tests-" + std::to_string(getpid()) + "/config";
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  std::string yoz = folder + "/Yoz/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(yoz);
  std::ofstream(yoz + "yoz.ini", std::ios::app);
  return yoz;
}();

RunResult RunScript(const std::vector<std::string>& args, const std::string& script) {
  // Each run is a first start as far as the places of files go, unless the
  // test keeps its own settings folder ("portable" in --program-dir).
  unlink((OwnSettingsFolder + "positions.txt").c_str());
  RunResult result;
  char* outText = nullptr;
  char* errText = nullptr;
  size_t outSize = 0, errSize = 0;
  FILE* out = open_memstream(&outText, &outSize);
  FILE* err = open_memstream(&errText, &errSize);
  FILE* in = fmemopen(const_cast<char*>(script.data()), script.size(), "r");
  if (script.empty()) {
    fclose(in);
    in = fopen("/dev/null", "r");
  }
  result.Status = RunHeadless(args, in, out, err);
  fclose(in);
  fclose(out);
  fclose(err);
  result.Out.assign(outText, outSize);
  result.Err.assign(errText, errSize);
  free(outText);
  free(errText);
  std::istringstream lines(result.Out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') result.Dumps.push_back(Json::parse(line));
  return result;
}

std::string FreshFolder() {
  static int counter = 0;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
  for (char& c : name)
    if (c == '/') c = '_';
  std::string folder = std::string("/tmp/yoz-tests-") + std::to_string(getpid()) + "/" + name + "-" +
                       std::to_string(counter++) + "/";
  std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "'";
  if (system(command.c_str()) != 0) ADD_FAILURE() << "cannot make " << folder;
  return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string Bytes(const Json& text) {
  std::string utf8 = text.get<std::string>(), bytes;
  for (size_t i = 0; i < utf8.size(); i++) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0xC0 && i + 1 < utf8.size()) {
      bytes += static_cast<char>(((b & 0x1F) << 6) | (utf8[++i] & 0x3F));
    } else {
      bytes += static_cast<char>(b);
    }
  }
  return bytes;
}

std::vector<std::string> Lines(const Json& dump) {
  std::vector<std::string> lines;
  for (const Json& line : dump["lines"]) lines.push_back(Bytes(line));
  return lines;
}

const Json* CheckOutcome(const RunResult& run, const std::vector<std::string>& lines, int line, int column) {
  EXPECT_EQ(run.Status, 0) << run.Err;
  if (run.Status != 0 || run.Dumps.empty()) return nullptr;
  const Json& d = run.Last();
  EXPECT_EQ(Lines(d), lines);
  EXPECT_EQ(d["cursor"]["line"], line);
  EXPECT_EQ(d["cursor"]["column"], column);
  return &d;
}

void SetDocumentLines(const std::vector<std::string>& lines) {
  std::vector<ByteRun> runs;
  for (const std::string& line : lines)
    runs.push_back({reinterpret_cast<const uint8_t*>(line.data()), static_cast<int32_t>(line.size())});
  ASSERT_TRUE(SetDocumentText(runs.data(), static_cast<int32_t>(runs.size())));
}

std::string DocumentLine(int line) {
  return std::string(reinterpret_cast<const char*>(LineBytes(line)), static_cast<size_t>(LineLength(line)));
}

std::vector<std::string> DocumentLines() {
  std::vector<std::string> lines;
  for (int32_t j = 0; j < LineCount; j++) lines.push_back(DocumentLine(j));
  return lines;
}

Json At(int line, int column) { return {{"line", line}, {"column", column}}; }
Json View(int column, int line) { return {{"column", column}, {"line", line}}; }

std::string NumberedText(int count) {
  std::string text;
  for (int i = 1; i <= count; i++) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; i++) out += piece;
  return out;
}

std::vector<std::string> CountingLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; i++) lines.push_back(std::to_string(i));
  return lines;
}

RunResult RunOnDocument(const std::vector<std::string>& lines, const std::string& script,
                        std::vector<std::string> options) {
  std::string bytes;
  for (size_t i = 0; i < lines.size(); i++) bytes += (i ? "\n" : "") + lines[i];
  std::string path = FreshFolder() + "doc.txt";
  WriteFile(path, bytes);
  options.push_back(path);
  return RunScript(options, script + "\nframe\ndump\n");
}

std::string MouseDrag(int column, int line, int columns, int lines, bool columnBlock) {
  std::string s = "pointer " + std::to_string(column * 9) + " " + std::to_string(line * 16) +
                  "\nframe\nbutton left down\nframe\nmouse " + std::to_string(columns * 8) + " " +
                  std::to_string(lines * 8) + "\nframe\n";
  if (columnBlock) s += "button right down\nframe\nbutton right up\nframe\n";
  return s + "button left up\nframe\n";
}
