// Fuzz target for the loader (clang's libFuzzer): any bytes load exactly as a
// plain reading of the rules says. A small store makes the cut of a file too
// big for it common.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/file_io.h"
#include "document/refusals.h"
#include "document/text_store.h"
#include "platform/headless/headless.h"

namespace {

constexpr uint32_t StoreBytes = 8192;

struct Expected {
  std::vector<std::string> Lines{""};
  bool Cut = false;
  int Dropped = 0;  // control bytes read and not shown (not TAB, CR or LF)
  uint8_t TabMode = 1;
};

// The rules read plainly: at most TextCapacity bytes are read, a TAB among
// them sets the TAB mode; a TAB and every byte from 0x20 stay as they are,
// LF and a CR not followed by LF end lines, other control bytes go (and are
// counted); the text stops where the store is full; the empty line after
// the last line end is no line of its own, empty lines before it stay.
Expected ReferenceLoad(const uint8_t* data, size_t size, size_t capacity) {
  Expected e;
  size_t read = size < capacity ? size : capacity;
  e.Cut = size > capacity;
  size_t text = 0;
  for (size_t i = 0; i < read; i++)
    if (data[i] == '\t') e.TabMode = 0;
  for (size_t i = 0; i < read; i++) {
    uint8_t c = data[i];
    size_t need = c == '\t' || c >= 0x20 ? 1 : 0;
    if (text + need > capacity) {
      e.Cut = true;
      break;
    }
    text += need;
    if (c == '\t' || c >= 0x20) {
      e.Lines.back() += static_cast<char>(c);
    } else if (c == '\r' ? !(i + 1 < read && data[i + 1] == '\n') : c == '\n') {
      e.Lines.emplace_back();
    } else if (c != '\r' && c != '\n') {
      e.Dropped++;
    }
  }
  if (e.Lines.size() > 1 && e.Lines.back().empty()) e.Lines.pop_back();
  return e;
}

// The warnings the load kept for the layer above to show.
size_t TakeWarnings() {
  size_t count = 0;
  for (std::string text; TakeRefusal(text);) count++;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> store(StoreBytes);
  static int fd = -1;
  static char path[64];
  if (fd < 0) {
    fd = memfd_create("yoz-load-fuzz", 0);
    if (fd < 0) abort();
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    Headless.Errors = fopen("/dev/null", "w");
    AttachStore(store.data(), StoreBytes);
  }
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) abort();
  TakeWarnings();

  LoadResult result = LoadDocument(path);
  Expected e = ReferenceLoad(data, size, static_cast<size_t>(TextCapacity));
  if (result != (e.Cut ? LoadResult::Truncated : LoadResult::Loaded)) abort();
  if (SaveFormat.TabMode != e.TabMode) abort();
  // One message for a cut, one for bytes that cannot be shown.
  if (TakeWarnings() != (e.Cut ? 1u : 0u) + (e.Dropped ? 1u : 0u)) abort();
  if (static_cast<size_t>(LineCount) != e.Lines.size()) abort();
  for (int32_t line = 0; line < LineCount; line++)
    if (std::string(reinterpret_cast<const char*>(LineBytes(line)), static_cast<size_t>(LineLength(line))) !=
        e.Lines[static_cast<size_t>(line)])
      abort();
  return 0;
}
