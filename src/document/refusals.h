// What the document or an edit could not do, or must warn of, and why: a
// text the user has to read. The document and the editing keys only keep
// it; the layer above shows each one once, in the order they came, before
// it goes on.
#pragma once

#include <string>
#include <string_view>

void Refuse(std::string_view text);
// The oldest refusal not yet taken, into `text`; false when there is none.
bool TakeRefusal(std::string& text);
void ResetRefusals();
