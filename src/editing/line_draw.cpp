#include "editing/line_draw.h"

#include <cstring>

uint8_t ConnectivityTable[256];

// One hexadecimal digit per character 179..218: its direction set.
static constexpr char Connectivity[] = "CDDD99DC9555967BE3FEE6A7BE3F77BB66AAFF5A";
static_assert(sizeof Connectivity == 41);

void BuildConnectivityTable() {
  memset(ConnectivityTable, 0, sizeof ConnectivityTable);
  for (int i = 0; i < 40; i++) {
    char digit = Connectivity[i];
    ConnectivityTable[179 + i] = static_cast<uint8_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10);
  }
}

// Not built yet: the keys do nothing.
void LineDrawModeKey(uint32_t) {}
void KeypadDigitKey(uint32_t) {}
void LineDrawStep(uint8_t) {}
