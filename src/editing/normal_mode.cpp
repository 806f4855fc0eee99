#include "editing/normal_mode.h"

#include "app/modes.h"

void NormalModeKeys() { IgnoreKeys(); }
