#include "editing/capacity.h"

#include <cstdio>

#include "document/text_store.h"
#include "platform/platform.h"

bool RoomForEdit(int64_t extraBytes, int64_t extraLines) {
  char text[160];
  if (!TextHasRoom(extraBytes)) {
    snprintf(text, sizeof text,
             "The document is full: its text may hold at most %ld bytes. The edit was not made.",
             static_cast<long>(TextCapacity));
  } else if (!LinesHaveRoom(extraLines)) {
    snprintf(text, sizeof text,
             "The document is full: it may hold at most %ld lines. The edit was not made.",
             static_cast<long>(MaxLineCount));
  } else {
    return true;
  }
  PlatformMessageBox(text, "Yoz", true);
  return false;
}
