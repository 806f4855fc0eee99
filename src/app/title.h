// The window title and the Modified flag it shows.
#pragma once

#include <cstdint>

extern int32_t Modified;
// Sets the title "Yoz - [*]name" from CurrentFileName.
void UpdateTitle(bool modified);
// The title as last set (the window's text).
extern char WindowTitle[600];
void SetWindowTitle(const char* text);
void ResetTitle();
