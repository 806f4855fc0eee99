// The search menu, find next and find previous, and the Change? question.
#pragma once

#include <cstdint>

// Normal-mode key actions; each gets the whole KeyEvent.
void OpenSearchMenuKey(uint32_t event);
void FindNextKey(uint32_t event);
void FindPreviousKey(uint32_t event);
// Ctrl+F: the find field, as the menu's Find (Ctrl+Shift+F: exact).
void OpenFindKey(uint32_t event);

// The KeyHandlers of the search menu and of the Change? question.
void SearchMenuKeys();
void ChangeQuestionKeys();
