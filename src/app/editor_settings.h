// The editor's own settings in the settings file (yoz.ini, section "yoz"),
// read once at start-up after the front end has found the settings folder.
#pragma once

#include <optional>
#include <string>

// The text of `key` in section "yoz" of the settings file, without the
// blanks around it; nothing when the file or the key is not there.
std::optional<std::string> ReadEditorSetting(const char* key);

// Applies the settings the editor reads: `tabwidth` (1 to 16, else the
// default with a status message that says so).
void ApplyEditorSettings();
