// The wall clock on POSIX (the names of the recovery copies).
#include <ctime>

#include "platform/services.h"

LocalTime PlatformLocalTime() {
  time_t now = time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
