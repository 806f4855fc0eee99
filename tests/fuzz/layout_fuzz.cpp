// Fuzz target for the cell layout and the UTF-8 decoder (clang's
// libFuzzer): any bytes, in either encoding and at any tab width, lay out
// as characters that tile the cells without gaps or overlaps; every way of
// asking (by cell, before a cell, by byte, a window of cells) agrees with
// one walk over the line; and a valid character encodes back to its bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/cell_layout.h"
#include "document/text_format.h"
#include "document/utf8.h"

static void Check(bool holds) {
  if (!holds) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  TextFormat.Encoding = data[0] & 1 ? TextEncoding::Utf8 : TextEncoding::Cp437;
  TextFormat.TabWidth = 1 + data[1] % MaxTabWidth;
  const uint8_t* bytes = data + 2;
  int32_t length = static_cast<int32_t>(size - 2);

  // The walk: each character starts where the one before ended.
  std::vector<LaidChar> chars;
  for (int32_t cell = 0, byte = 0; byte < length;) {
    LaidChar c = CharAtCell(bytes, length, cell);
    // A mark with nothing before it to draw over takes a cell of its own.
    Check(c.Byte == byte && c.Cell == cell && c.Bytes >= 1 && c.Cells >= 1);
    if (c.Code == '\t') Check(c.Cells >= 1 && c.Cells <= TextFormat.TabWidth && (cell + c.Cells) % TextFormat.TabWidth == 0);
    chars.push_back(c);
    byte += c.Bytes;
    cell += c.Cells;
  }
  int32_t cells = CellCount(bytes, length);
  Check(chars.empty() ? cells == 0 : chars.back().Cell + chars.back().Cells == cells);
  if (IsDirectRun(bytes, length)) Check(cells == length);

  std::vector<uint32_t> codes(static_cast<size_t>(cells) + 4);
  std::vector<int32_t> starts(codes.size());
  FillCellCodes(bytes, length, 0, static_cast<int32_t>(codes.size()), codes.data(), starts.data());
  for (const LaidChar& c : chars) {
    Check(CellOfByte(bytes, length, c.Byte) == c.Cell);
    Check(CellOfByte(bytes, length, c.Byte + c.Bytes - 1) == c.Cell);
    for (int32_t k = 0; k < c.Cells; k++) {
      LaidChar at = CharAtCell(bytes, length, c.Cell + k);
      Check(at.Byte == c.Byte && at.Cell == c.Cell);
      Check(starts[static_cast<size_t>(c.Cell + k)] == c.Byte);
      LaidChar before = CharBeforeCell(bytes, length, c.Cell + k + 1);
      Check(before.Byte == c.Byte);
    }
  }
  // Beyond the end every cell is a space of no bytes, where padding would go.
  for (int32_t k = 0; k < 4; k++) {
    LaidChar beyond = CharAtCell(bytes, length, cells + k);
    Check(beyond.Bytes == 0 && beyond.Byte == length + k && beyond.Code == ' ');
    Check(codes[static_cast<size_t>(cells + k)] == ' ' && starts[static_cast<size_t>(cells + k)] == -1);
  }
  // A window anywhere shows what the whole line shows there.
  int32_t from = cells ? data[1] % (cells + 1) : 0, count = 1 + data[0] % 40;
  std::vector<uint32_t> window(static_cast<size_t>(count));
  FillCellCodes(bytes, length, from, count, window.data());
  for (int32_t i = 0; i < count; i++)
    if (from + i < static_cast<int32_t>(codes.size())) Check(window[static_cast<size_t>(i)] == codes[static_cast<size_t>(from + i)]);

  // Every valid character encodes back to the bytes it was read from.
  for (int32_t at = 0; at < length;) {
    Utf8Char u = DecodeUtf8(bytes + at, length - at);
    Check(u.Length >= 1 && at + u.Length <= length);
    if (u.Valid) {
      uint8_t out[MaxUtf8Bytes];
      int32_t n = EncodeUtf8(u.Code, out);
      Check(n == u.Length);
      for (int32_t i = 0; i < n; i++) Check(out[i] == bytes[at + i]);
    }
    at += u.Length;
  }
  return 0;
}
