#include "screen/render.h"

#include <cstdio>
#include <cstring>

#include "app/frame.h"
#include "document/file_io.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "platform/platform.h"

int32_t VisibleColumns = 89, VisibleRows = 38;
uint8_t ShowLineLength, Spooky, ShowFps;
FramebufferValues Framebuffer;

void BuildFontTables() {}

// Makes the framebuffer match the client area; false when there is none.
static bool EnsureFramebuffer() {
  if (Framebuffer.Pixels && Framebuffer.Width == ClientWidth && Framebuffer.Height == ClientHeight)
    return true;
  Framebuffer.Pixels = nullptr;
  if (ClientWidth <= 0 || ClientHeight <= 0) return false;
  Framebuffer.Pixels = PlatformCreateFramebuffer(ClientWidth, ClientHeight);
  Framebuffer.Width = ClientWidth;
  Framebuffer.Height = ClientHeight;
  return Framebuffer.Pixels != nullptr;
}

void DrawFrame() {
  if (!EnsureFramebuffer()) return;
  int32_t w = Framebuffer.Width, h = Framebuffer.Height;
  VisibleColumns = w / CellWidth + 1;
  VisibleRows = h / CellHeight + 1;
  memset(Framebuffer.Pixels, 0, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  PlatformPresentFramebuffer(Framebuffer.Pixels, w, h);
}

void DeleteFramebuffer() {
  PlatformDeleteFramebuffer();
  Framebuffer = {};
}

void FormatStatusLine(char* out, int capacity) {
  snprintf(out, static_cast<size_t>(capacity), "%ld:%ld:%ld %s %s", static_cast<long>(Cursor.Column) + 1,
           static_cast<long>(Cursor.Line) + 1, static_cast<long>(LineCount), LineEndMode ? "CRLF" : "LF",
           TabMode ? "SPACE" : "TAB");
}

void ResetRenderState() {
  VisibleColumns = 89;
  VisibleRows = 38;
  ShowLineLength = Spooky = ShowFps = 0;
}
