#include "document/text_change.h"

#include "document/history.h"
#include "document/line_changes.h"
#include "document/title.h"

void BeginQuietChange(int32_t first, int32_t count) {
  RecordChange(first, count);
  NoteLinesChanged(first);
}

void CountAsEdit() { UpdateTitle(true); }

void BeginChange(int32_t first, int32_t count) {
  BeginQuietChange(first, count);
  CountAsEdit();
}

void BeginUnrecordedChange(int32_t first) {
  NoteLinesChanged(first);
  CountAsEdit();
}

void BeginNewText() {
  ClearHistory();
  NoteLinesChanged(0);
}
