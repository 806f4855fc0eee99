// The editor's own message boxes, questions and file dialogs, handed to
// the platform at start-up: each runs frames of its panel until answered,
// the window painting and taking input meanwhile.
#pragma once

// One turn of the loop with `keys` taking its KeyEvents.
using PanelTurn = void (*)(void (*keys)());
// Hands the panels to the platform; from now on they may be shown, each
// turn of theirs run by `turn`.
void EnableOwnDialogs(PanelTurn turn);
// No frame can be run any more (shutdown): the platform answers alone.
void DisableOwnDialogs();
