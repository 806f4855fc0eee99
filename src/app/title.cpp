/*
 * Builds the title from the last part of CurrentFileName and the modified state, keeps it in
 * WindowTitle and hands it to the platform.
 */
#include "app/title.h"

#include <cstdio>
#include <cstring>

#include "document/file_io.h"
#include "platform/platform.h"

int32_t Modified;
char WindowTitle[600];

void SetWindowTitle(const char* text) {
  snprintf(WindowTitle, sizeof WindowTitle, "%s", text);
  PlatformSetWindowTitle(WindowTitle);
}

void UpdateTitle(bool modified) {
  // A false always goes on, so a new file name reaches the title.
  if (modified && Modified) return;  // the mark is already shown
  Modified = modified;
  // Only the backslash separates folders here (and '/' on POSIX builds).
  const char* name = CurrentFileName;
  for (const char* p = CurrentFileName; *p; p++) {
#ifdef _WIN32
    if (*p == '\\') name = p + 1;
#else
    if (*p == '\\' || *p == '/') name = p + 1;
#endif
  }
  char title[sizeof WindowTitle];
  snprintf(title, sizeof title, "Yoz - %s%s", modified ? "*" : "", name);
  SetWindowTitle(title);
}

// Clears the stored values only; the platform is not called here.
void ResetTitle() {
  Modified = 0;
  WindowTitle[0] = 0;
}
