// The benchmarks' document: C-like lines repeated up to a size, put in
// through the document's edit API.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/edit.h"
#include "document/text_store.h"

// Fills the document with `lines` (`count` of them) repeated in order until
// the next would pass `size` bytes. Stops the program when it does not fit.
inline void MakeCLikeDocument(const char* const* lines, int count, int64_t size) {
  std::vector<ByteRun> runs;
  int64_t at = 0;
  for (int i = 0;; i++) {
    const char* text = lines[i % count];
    int32_t length = static_cast<int32_t>(strlen(text));
    if (at + length > size) break;
    runs.push_back({reinterpret_cast<const uint8_t*>(text), length});
    at += length;
  }
  if (!SetDocumentText(runs.data(), static_cast<int32_t>(runs.size()))) abort();
}

// About 2.5 million lines of C-like text, 100 MiB without line ends (or
// `size` bytes): the document of the typing, undo and clipboard benchmarks.
inline void MakeStandardDocument(int64_t size = 100 << 20) {
  static const char* const Lines[] = {
      "static int ComputeTotal(int value, int other, const char* name, struct Table* table)",
      "{",
      "    int total = value * 3 + other; /* running sum of the values */",
      "    for (int index = 0; index < total; index++) {",
      "      total -= HelperFunction(index, \"some text here\", table->Entries[index]);",
      "    }",
      "    // The sum grows with each value; HelperFunction takes away what the caller asked for.",
      "    return total + (int)strlen(name);",
      "}",
      ""};
  MakeCLikeDocument(Lines, 10, size);
}

// The document of the find and Change all benchmarks, `size` bytes of C-like
// lines of which two in ten hold a "foo" or a "Foo" (one every 200 bytes).
inline void MakeChangeAllDocument(int64_t size) {
  static const char* const Lines[] = {
      "static int ComputeTotal(int value, int other, const char* name, struct Table* table)",
      "{",
      "    int total = value * 3 + other; /* running sum of the values: foo */",
      "    for (int index = 0; index < total; index++) {",
      "      total -= HelperFunction(index, \"some text here\", table->Entries[index]);",
      "    }",
      "    // The sum grows with each value; Foo takes away what the caller asked for.",
      "    return total + (int)strlen(name);",
      "}",
      ""};
  MakeCLikeDocument(Lines, 10, size);
}

// The least that inserting one byte at the start of the text must do: the
// whole text moved by one byte and one added to every later line start.
inline void InsertOneByteFloor() {
  memmove(TextStore + 1, TextStore, static_cast<size_t>(TextLength()));
  int32_t* entry = LineTable + 1;  // a local count, so the loop vectorises
  for (int32_t n = LineCount; n > 0; n--) *entry++ += 1;
}
