#include "document/title.h"

#include <cstdio>

#include "document/file_names.h"
#include "document/saved_text.h"
#include "platform/front_end.h"
#include "platform/paths.h"
#include "platform/services.h"

int32_t Modified;

void ShowProgramTitle() { PlatformSetWindowTitle("Yoz"); }

void UpdateTitle(bool modified) {
  if (modified && Modified) return;  // the mark is already shown
  Modified = modified;
  if (!modified) ForgetSavedFingerprint();
  char title[600];
  snprintf(title, sizeof title, "Yoz - %s%s", modified ? "*" : "", NamePartOf(CurrentFileName));
  PlatformSetWindowTitle(title);
}

void ResetTitle() { Modified = 0; }
