// EditorMode 15: the normal-editing KeyHandler.
#pragma once

void NormalModeKeys();
