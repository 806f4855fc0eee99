#include "buildrun/work_buffer.h"

char WorkBuffer[WorkBufferBytes];
