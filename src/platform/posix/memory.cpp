// The document's memory block on POSIX: an anonymous mapping that starts
// on a 2 MiB boundary and asks for transparent huge pages, so that filling
// a large document takes one page fault per 2 MiB instead of one per 4 KiB.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "platform/posix/posix.h"

namespace {
constexpr size_t HugePage = size_t{2} << 20;

// The mappings handed out (the editor holds one block, a test a few more).
struct Mapping {
  void* Block = nullptr;
  void* Base = nullptr;
  size_t Length = 0;
};
Mapping Mappings[8];
}  // namespace

void* PosixAllocateBlock(size_t bytes, size_t hugeBytes) {
  Mapping* slot = nullptr;
  for (Mapping& m : Mappings)
    if (!m.Block) {
      slot = &m;
      break;
    }
  if (!slot || bytes == 0 || bytes > SIZE_MAX - HugePage) return nullptr;
  size_t length = bytes + HugePage;
  void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  uintptr_t aligned = (reinterpret_cast<uintptr_t>(base) + HugePage - 1) & ~(HugePage - 1);
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  madvise(block, std::min(bytes, hugeBytes), MADV_HUGEPAGE);  // advice only: without it the pages are small
#endif
  *slot = {block, base, length};
  return block;
}

void PosixAdviseHugePages(void* start, size_t bytes) {
  uintptr_t first = (reinterpret_cast<uintptr_t>(start) + HugePage - 1) & ~(HugePage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(HugePage - 1);
#ifdef MADV_HUGEPAGE
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)first;
  (void)end;
#endif
}

void PosixFreeBlock(void* block) {
  if (!block) return;
  for (Mapping& m : Mappings)
    if (m.Block == block) {
      munmap(m.Base, m.Length);
      m = {};
      return;
    }
}
