// The editor's own message box (OK) and question (Yes / No) as a panel,
// for a front end without system dialogs. The caller runs frames until the
// panel is done.
#pragma once

// Shows `text` under `caption` (both UTF-8) with an OK button, or with Yes
// and No (`question`; No has the focus).
void OpenMessagePanel(const char* text, const char* caption, bool question);
// The KeyHandler while the panel is up: OK takes Enter, Esc, Space and O; a
// question takes Y and N, Enter for the button with the focus, Esc as No,
// and Left, Right and Tab move the focus.
void MessagePanelKeys();
bool MessagePanelDone();
// The answer: true only when Yes was chosen.
bool MessagePanelYes();
