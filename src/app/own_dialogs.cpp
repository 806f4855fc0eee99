#include "app/own_dialogs.h"

#include <cstring>

#include "dialogs/file_panel.h"
#include "dialogs/message_panel.h"
#include "document/file_names.h"
#include "platform/front_end.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screen/panel.h"
#include "screen/viewport.h"

struct OwnDialogValues {
  bool Enabled = false;
  PanelTurn Turn = nullptr;
};
static OwnDialogValues OwnDialog;

// Runs frames with `keys` taking the input until `done`, then puts back the
// panel that was shown before (a message may come over another panel).
// False when the window closed first: the panels are then given up.
static bool RunPanel(const PanelValues& outer, void (*keys)(), bool (*done)()) {
  bool answered = true;
  while (!done()) {
    if (!PlatformPumpMessages()) {
      answered = false;
      OwnDialog.Enabled = false;
      break;
    }
    OwnDialog.Turn(keys);
  }
  Panel = outer;
  return answered;
}

static bool ShowMessage(const char* text, const char* caption) {
  if (!OwnDialog.Enabled) return false;
  PanelValues outer = Panel;
  OpenMessagePanel(text, caption, false);
  return RunPanel(outer, MessagePanelKeys, MessagePanelDone);
}

static bool AskQuestion(const char* text, const char* caption, bool* yes) {
  if (!OwnDialog.Enabled) return false;
  PanelValues outer = Panel;
  OpenMessagePanel(text, caption, true);
  if (!RunPanel(outer, MessagePanelKeys, MessagePanelDone)) return false;
  *yes = MessagePanelYes();
  return true;
}

// The folder the panel starts in: that of the proposed name when it has
// one, else the current folder.
static void StartingFolder(const char* proposed, char* out) {
  size_t end = FolderPartLength(proposed);
  if (end > 0) {
    memcpy(out, proposed, end);
    out[end] = 0;
    return;
  }
  out[0] = 0;
  if (!PlatformCurrentFolder(out, FileNameBytes - 1)) return;
  size_t length = strlen(out);
  if (length > 0 && !IsFolderSeparator(out[length - 1])) strcpy(out + length, IsFolderSeparator('/') ? "/" : "\\");
}

static bool ChooseFile(char* buffer, const char*, bool save, bool* chosen) {
  if (!OwnDialog.Enabled) return false;
  char folder[FileNameBytes + 1];
  StartingFolder(buffer, folder);
  PanelValues outer = Panel;
  OpenFilePanel(save, folder);
  if (!RunPanel(outer, FilePanelKeys, FilePanelDone)) return false;
  const char* choice = FilePanelChoice();
  *chosen = choice != nullptr;
  if (choice) strcpy(buffer, choice);  // the panel takes only names that fit
  return true;
}

static constexpr OwnDialogs Dialogs = {ShowMessage, AskQuestion, ChooseFile};

void EnableOwnDialogs(PanelTurn turn) {
  PlatformSetOwnDialogs(&Dialogs);
  OwnDialog.Turn = turn;
  OwnDialog.Enabled = true;
}

void DisableOwnDialogs() {
  OwnDialog.Enabled = false;
  PlatformSetOwnDialogs(nullptr);
}
