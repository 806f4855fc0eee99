#include "document/recovery.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/file_io.h"
#include "document/history.h"
#include "document/status_message.h"
#include "document/text_store.h"
#include "document/title.h"
#include "platform/front_end.h"
#include "platform/paths.h"
#include "platform/services.h"

struct RecoveryValues {
  bool Tried = false;       // a copy of the text at KeptChange was written or tried
  uint64_t KeptChange = 0;  // DocumentChangeCount() then
  bool Writing = false;     // a copy is being written (the window procedure may call in)
};
static RecoveryValues Recovery;

void ResetRecovery() { Recovery = {}; }

// ============================================================ Names

// "YYYYMMDD-HHMMSS-": the time part of a copy's name.
constexpr size_t TimePartBytes = 16;
// The longest name part kept, in bytes: file systems take 255 bytes a name.
constexpr size_t NamePartBytes = 200;
// The most copies of one name in one second.
constexpr int MostInOneSecond = 999;

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

static bool IsCopyName(const std::string& name) {
  if (name.size() <= TimePartBytes || name[8] != '-' || name[15] != '-') return false;
  for (size_t i = 0; i < 15; i++)
    if (i != 8 && !IsDigit(name[i])) return false;
  return true;
}

// Characters that Windows does not take in a file name.
static bool NotInFileNames(unsigned char c) { return c < 0x20 || strchr("<>:\"/\\|?*", c); }

// The file-name part of `documentName`, "untitled" for none, made safe for
// any file system and cut to NamePartBytes (at a character's start), split
// at its ending: the last dot that does not start it.
static void NamePart(const char* documentName, std::string* stem, std::string* ending) {
  const char* base = NamePartOf(documentName);
  std::string part = base[0] ? base : "untitled";
  for (char& c : part)
    if (NotInFileNames(static_cast<unsigned char>(c))) c = '_';
  size_t dot = part.rfind('.');
  if (dot == std::string::npos || dot == 0 || part.size() - dot > NamePartBytes / 2) dot = part.size();
  *ending = part.substr(dot);
  *stem = part.substr(0, dot);
  if (stem->size() + ending->size() > NamePartBytes) {
    size_t cut = NamePartBytes - ending->size();
    while (cut > 0 && (static_cast<unsigned char>((*stem)[cut]) & 0xC0) == 0x80) cut--;
    stem->resize(cut);
  }
}

// The copy's name for `time`: the time part, the stem, "-N" from the second
// copy of one second on, the ending.
static std::string CopyName(const LocalTime& time, const std::string& stem, const std::string& ending,
                            int sequence) {
  char timePart[32];
  snprintf(timePart, sizeof timePart, "%04d%02d%02d-%02d%02d%02d-", std::clamp(time.Year, 0, 9999),
           std::clamp(time.Month, 0, 99), std::clamp(time.Day, 0, 99), std::clamp(time.Hour, 0, 99),
           std::clamp(time.Minute, 0, 99), std::clamp(time.Second, 0, 99));
  std::string name = timePart + stem;
  if (sequence > 1) {
    name += '-';
    name += std::to_string(sequence);
  }
  name += ending;
  // Windows drops a final dot or space from a name.
  if (name.back() == '.' || name.back() == ' ') name.back() = '_';
  return name;
}

// The "-N" of a copy's name (N from 2), else 1: the order of the copies
// made within one second.
static int SequenceOf(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t end = dot != std::string::npos && dot > TimePartBytes ? dot : name.size();
  size_t start = end;
  while (start > TimePartBytes && end - start < 4 && IsDigit(name[start - 1])) start--;
  if (start == end || start < TimePartBytes + 2 || name[start - 1] != '-' || name[start] == '0') return 1;
  int sequence = 0;
  for (size_t i = start; i < end; i++) sequence = sequence * 10 + (name[i] - '0');
  return std::max(1, sequence);
}

// ============================================================ The folder

// The recovery folder, with its trailing separator, made when missing; and
// beside it the record of the copies written there.
static bool RecoveryFolder(std::string* folder, std::string* record) {
  char settings[sizeof SaveSession::Target];
  if (!PlatformSettingsFolder(settings, sizeof settings) || !settings[0]) return false;
  char separator = settings[strlen(settings) - 1];
  std::string path = std::string(settings) + "recovery";
  if (!PlatformCreateFolder(path.c_str())) return false;
  *folder = path + separator;
  *record = path + "-copies.txt";
  return true;
}

// The copies the record names (one a line, oldest first) that are still in
// the folder's listing: the only files ever removed, so that whatever else
// the user keeps in the folder stays, however it is named.
static std::vector<std::string> RecordedCopies(const std::string& record, const std::vector<std::string>& listed) {
  std::vector<std::string> names;
  FILE* file = PlatformOpenFile(record.c_str(), "rb");
  if (!file) return names;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  fclose(file);
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = std::min(text.find('\n', start), text.size());
    std::string name = text.substr(start, end - start);
    if (std::find(listed.begin(), listed.end(), name) != listed.end()) names.push_back(std::move(name));
  }
  return names;
}

// Writes the record anew; a record that cannot be written only means that
// those copies are not pruned.
static void WriteRecord(const std::string& record, const std::vector<std::string>& names) {
  FILE* file = PlatformOpenFile(record.c_str(), "wb");
  if (!file) return;
  for (const std::string& name : names) fprintf(file, "%s\n", name.c_str());
  fclose(file);
}

static void CollectCopy(const char* name, void* context) {
  if (IsCopyName(name)) static_cast<std::vector<std::string>*>(context)->push_back(name);
}

// A name for a new copy of `stem` and `ending` in `folder`, after every copy
// of them made in this second (also one already removed from the middle
// comes after, so that the newest copy is always the last in order).
static bool NewCopyName(const std::string& folder, const std::vector<std::string>& copies, const std::string& stem,
                        const std::string& ending, std::string* name) {
  LocalTime now = PlatformLocalTime();
  int sequence = 1;
  for (const std::string& copy : copies) {
    int n = SequenceOf(copy);
    if (n >= sequence && copy == CopyName(now, stem, ending, n)) sequence = n + 1;
  }
  for (; sequence <= MostInOneSecond; sequence++) {
    *name = CopyName(now, stem, ending, sequence);
    std::string path = folder + *name;
    if (path.size() >= sizeof SaveSession::Target) return false;
    if (!PlatformPathExists(path.c_str())) return true;
  }
  return false;
}

// Older first: by time, then by the order within the second.
static bool OlderCopy(const std::string& a, const std::string& b) {
  int byTime = a.compare(0, TimePartBytes - 1, b, 0, TimePartBytes - 1);
  if (byTime != 0) return byTime < 0;
  int sa = SequenceOf(a), sb = SequenceOf(b);
  return sa != sb ? sa < sb : a < b;
}

// Records `written`, the copy just made, and removes the oldest recorded
// copies beyond RecoveryCopiesKept; never `written` itself.
static void RemoveOldCopies(const std::string& folder, const std::string& record,
                            const std::vector<std::string>& listed, const std::string& written) {
  std::vector<std::string> copies = RecordedCopies(record, listed);
  copies.push_back(written);
  std::sort(copies.begin(), copies.end(), OlderCopy);
  size_t excess = copies.size() > size_t{RecoveryCopiesKept} ? copies.size() - RecoveryCopiesKept : 0;
  std::vector<std::string> kept;
  for (size_t i = 0; i < copies.size(); i++) {
    if (i < excess && copies[i] != written && PlatformRemoveFile((folder + copies[i]).c_str())) continue;
    kept.push_back(copies[i]);
  }
  WriteRecord(record, kept);
}

// ============================================================ Keeping a copy

// Writes the copy; its name, or an empty string when none could be written.
static std::string WriteCopy(const char* documentName) {
  std::string folder, record, stem, ending, name;
  std::vector<std::string> copies;
  NamePart(documentName, &stem, &ending);
  if (!RecoveryFolder(&folder, &record) || !PlatformListFiles(folder.c_str(), CollectCopy, &copies)) return {};
  if (!NewCopyName(folder, copies, stem, ending, &name)) return {};
  if (!WriteDocumentCopy((folder + name).c_str())) return {};
  RemoveOldCopies(folder, record, copies, name);
  return name;
}

void KeepRecoveryCopy(const char* documentName) {
  if (!Modified || !TextStore || Recovery.Writing) return;
  uint64_t change = DocumentChangeCount();
  if (Recovery.Tried && Recovery.KeptChange == change) return;
  // One try for each text: a copy that failed is not tried again on the
  // way out, where it would only hold up the user.
  Recovery.Tried = true;
  Recovery.KeptChange = change;
  Recovery.Writing = true;
  std::string name = WriteCopy(documentName);
  Recovery.Writing = false;
  // The user learns where the abandoned text went, or that it went nowhere.
  ShowStatusMessage(name.empty() ? "No recovery copy could be kept" : "Recovery copy kept: " + name);
}
