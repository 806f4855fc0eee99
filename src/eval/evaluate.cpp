#include "eval/evaluate.h"

// Not built yet: the keys do nothing.
void EvaluateKey(uint32_t) {}
