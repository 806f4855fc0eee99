// The refusals and warnings of the document and the editing keys, shown.
#pragma once

// Shows every refusal not yet shown, oldest first, each in a message box.
void ShowRefusals();
