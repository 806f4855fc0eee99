// The editor's own Open and Save dialog, for a front end without system
// dialogs: a name field over the entries of the folder it names. The caller
// runs frames until the panel is done.
#pragma once

// Shows the panel for Open (`save` false) or Save as, the field holding
// `folder` (UTF-8, with its trailing separator) with the caret after it.
void OpenFilePanel(bool save, const char* folder);
// The KeyHandler while the panel is up. The field's keys edit the name,
// Tab completes it, Up, Down, PgUp and PgDn pick an entry, Enter enters a
// folder or chooses a file, Esc cancels.
void FilePanelKeys();
bool FilePanelDone();
// The chosen name (UTF-8, shorter than a file name buffer), or nullptr when
// the panel was cancelled.
const char* FilePanelChoice();
