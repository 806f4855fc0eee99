#include "document/title.h"

#include <cstdio>

#include "document/file_names.h"
#include "platform/front_end.h"
#include "platform/services.h"

int32_t Modified;

void ShowProgramTitle() { PlatformSetWindowTitle("Yoz"); }

void UpdateTitle(bool modified) {
  if (modified && Modified) return;  // the mark is already shown
  Modified = modified;
  const char* name = CurrentFileName;
  for (const char* p = CurrentFileName; *p; p++)
    if (IsFolderSeparator(*p)) name = p + 1;
  char title[600];
  snprintf(title, sizeof title, "Yoz - %s%s", modified ? "*" : "", name);
  PlatformSetWindowTitle(title);
}

void ResetTitle() { Modified = 0; }
