#include "document/text_format.h"

TextFormatValues TextFormat;

int32_t SetTabWidth(int64_t width) {
  TextFormat.TabWidth =
      width >= MinTabWidth && width <= MaxTabWidth ? static_cast<int32_t>(width) : DefaultTabWidth;
  return TextFormat.TabWidth;
}

void ResetTextFormat() { TextFormat = {}; }
