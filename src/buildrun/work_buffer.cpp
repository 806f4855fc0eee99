#include "document/work_buffer.h"

char WorkBuffer[WorkBufferBytes];
