// The fixed panels that explain F5's rules, shown when a tool is missing
// or a build failed with nothing to show.
#pragma once

#include <cstdint>

struct FixedPanel {
  const char* const* Rows;
  int32_t RowCount;
  int32_t RuleAfter;  // a single rule follows this many rows
};

extern const FixedPanel MakefilePanel;       // the in-line makefile for nmake
extern const FixedPanel JavaPanel;           // the Java rules with the Windows tools
extern const FixedPanel GnuMakefilePanel;    // the in-line makefile for GNU make
extern const FixedPanel LinuxJavaPanel;      // the Java rules with the Linux tools

// Shows a fixed panel: each row one space in from the box's sides; `note`,
// when given, is one line above the box that says what went wrong.
void ShowFixedPanel(const FixedPanel& panel, const char* note = nullptr);
