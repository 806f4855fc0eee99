#include "document/refusals.h"

#include <deque>

static std::deque<std::string> Refusals;

void Refuse(std::string_view text) { Refusals.emplace_back(text); }

bool TakeRefusal(std::string& text) {
  if (Refusals.empty()) return false;
  text = std::move(Refusals.front());
  Refusals.pop_front();
  return true;
}

void ResetRefusals() { Refusals.clear(); }
