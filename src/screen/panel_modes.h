// KeyHandlers of the panels owned by the screen: information panels.
#pragma once

// EditorMode 11: the first key closes the panel; the rest of the frame's
// keys are taken without effect.
void InfoPanelKeys();
