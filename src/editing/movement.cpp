#include "editing/movement.h"

// Not built yet: the keys do nothing.
void DocumentStartKey(uint32_t) {}
void HomeKey(uint32_t) {}
void ScrollUpKey(uint32_t) {}
void UpKey(uint32_t) {}
void PageUpKey(uint32_t) {}
void WordLeftKey(uint32_t) {}
void LeftKey(uint32_t) {}
void WordRightKey(uint32_t) {}
void RightKey(uint32_t) {}
void DocumentEndKey(uint32_t) {}
void EndKey(uint32_t) {}
void ScrollDownKey(uint32_t) {}
void DownKey(uint32_t) {}
void PageDownKey(uint32_t) {}
