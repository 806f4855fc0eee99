// The character-cell renderer: framebuffer, cell grid, status line.
#pragma once

#include <cstdint>

extern int32_t VisibleColumns, VisibleRows;
extern uint8_t ShowLineLength, Spooky, ShowFps;

struct FramebufferValues {
  uint32_t* Pixels;  // 0x00RRGGBB, top row first; nullptr when absent
  int32_t Width, Height;
};
extern FramebufferValues Framebuffer;

void BuildFontTables();
void DrawFrame();
void DeleteFramebuffer();
// Formats the status-line text into out (at least 64 bytes).
void FormatStatusLine(char* out, int capacity);

void ResetRenderState();
