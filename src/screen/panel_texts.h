// The fixed information panels: quick help, About, version details.
#pragma once

#include <cstdint>

extern const char VersionText[];  // "1.61 (x64)"
extern const char BuildTime[];    // e.g. "Apr 15 2025 00:12:34"

inline constexpr int32_t QuickHelpMaxRows = 32;  // below the title
// The cells of the quick help's two columns; a left entry leaves at least
// one blank before the right column.
inline constexpr int32_t HelpLeftWidth = 40, HelpRightWidth = 58;

// One entry of the quick help: its text at body row `Row` (from 0) of
// column `Column` (0 the left, 1 the right). The rows no entry names stay
// blank.
struct QuickHelpEntry {
  const char* Text;  // nullptr: no entry
  uint8_t Row, Column;
};

// Write each panel's text into `out` (PanelBufferBytes bytes). The quick
// help lays out the entries it is given, in any order (an entry outside
// its rows and columns is left out).
void ComposeQuickHelp(char* out, const QuickHelpEntry* entries, int32_t count);
void ComposeAbout(char* out);
void ComposeVersionDetails(char* out);
