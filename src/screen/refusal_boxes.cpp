#include "screen/refusal_boxes.h"

#include <string>

#include "document/refusals.h"
#include "platform/front_end.h"

void ShowRefusals() {
  std::string text;
  while (TakeRefusal(text)) PlatformMessageBox(text.c_str(), "Yoz", true);
}
