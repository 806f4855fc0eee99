#include "document/text_change.h"

#include "document/history.h"
#include "document/line_changes.h"
#include "document/saved_text.h"
#include "document/title.h"

// While the text is not modified it is the saved text: its fingerprint is
// taken before anything changes it, a quiet change too.
static void BeforeTheTextChanges() {
  if (!Modified) KeepSavedFingerprint();
}

void BeginQuietChange(int32_t first, int32_t count) {
  BeforeTheTextChanges();
  RecordChange(first, count);
  NoteLinesChanged(first);
}

void CountAsEdit() {
  BeforeTheTextChanges();
  UpdateTitle(true);
}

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
  ForgetSavedFingerprint();
  NoteLinesChanged(0);
}
