// Test harness: runs the headless driver in-process on a script and reads
// its dumps; makes and reads fixture files.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using Json = nlohmann::json;

struct RunResult {
  int Status = 0;
  std::string Out, Err;
  std::vector<Json> Dumps;
  const Json& Last() const { return Dumps.back(); }
};

// Runs the driver with `args` (options and editor arguments) on `script`.
RunResult RunScript(const std::vector<std::string>& args, const std::string& script);

// A fresh empty folder for one test, with a trailing '/'.
std::string FreshFolder();
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Puts `lines` into the attached TextStore as the whole document.
void SetDocumentLines(const std::vector<std::string>& lines);
// The document's lines as they stand in the TextStore.
std::vector<std::string> DocumentLines();
std::string DocumentLine(int line);

// Dump values: a document position {"line", "column"} and a view or
// pointer position {"column", "line"}.
Json At(int line, int column);
Json View(int column, int line);
// "line 1\r\n" ... "line N\r\n": a file long enough for the view to scroll.
std::string NumberedText(int count);
// "0", "1", ... "count-1": a document long enough for pages and scrolling.
std::vector<std::string> CountingLines(int count);
// `piece` written `times` times.
std::string Repeat(const std::string& piece, int times);

// Writes `lines` (joined by LF) to a fresh doc.txt, runs the driver with
// `options` and that file on `script`, then one more frame and a dump.
RunResult RunOnDocument(const std::vector<std::string>& lines, const std::string& script,
                        std::vector<std::string> options = {"--store", "1048576"});
// A left-button drag from cell (column, line) by (columns, lines); with
// `columnBlock` a right click during it makes it a column block.
std::string MouseDrag(int column, int line, int columns, int lines, bool columnBlock);

// A dump text (code points U+0000..U+00FF) back to its bytes.
std::string Bytes(const Json& text);
// Every line of a dump as bytes.
std::vector<std::string> Lines(const Json& dump);
// What every table of script cases checks: the run ended with status 0, the
// document holds `lines` and the Cursor stands at `line`, `column`. Returns
// the last dump for the case's own checks, or nullptr when the run failed.
const Json* CheckOutcome(const RunResult& run, const std::vector<std::string>& lines, int line, int column);
