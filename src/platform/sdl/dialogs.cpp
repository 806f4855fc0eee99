// File dialogs. This front end has no panel of its own for choosing a file
// yet: Open and Save as say so instead of doing nothing.
#include "platform/platform.h"

static bool NoDialog() {
  PlatformMessageBox("The Linux program has no file dialog yet: name the file on the command line (yoz FILE).",
                     "Yoz", true);
  return false;
}

bool PlatformOpenFileDialog(char*, const char*) { return NoDialog(); }
bool PlatformSaveFileDialog(char*, const char*) { return NoDialog(); }
