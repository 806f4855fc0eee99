// File dialogs and message boxes: the editor's own panels, handed over at
// start-up. Before the first frame and after the last, a message goes to
// SDL's box and a file dialog says that there is none now (or, when the
// window is closing, is cancelled).
#include "platform/front_end.h"
#include "platform/sdl/shell.h"

static const OwnDialogs* Dialogs = nullptr;

void PlatformSetOwnDialogs(const OwnDialogs* dialogs) { Dialogs = dialogs; }

bool ShowOwnMessage(const char* text, const char* caption) { return Dialogs && Dialogs->Message(text, caption); }

bool AskOwnQuestion(const char* text, const char* caption, bool* yes) {
  return Dialogs && Dialogs->Question(text, caption, yes);
}

static bool ChooseFile(char* buffer, const char* initialFolder, bool save) {
  bool chosen = false;
  if (Dialogs && Dialogs->ChooseFile(buffer, initialFolder, save, &chosen)) return chosen;
  // A window closed while the panel was up cancels it without a word.
  if (!Shell.QuitSeen)
    PlatformMessageBox("No file can be chosen now: name the file on the command line (yoz FILE).", "Yoz", true);
  return false;
}

bool PlatformOpenFileDialog(char* buffer, const char* initialFolder) { return ChooseFile(buffer, initialFolder, false); }
bool PlatformSaveFileDialog(char* buffer, const char* initialFolder) { return ChooseFile(buffer, initialFolder, true); }
