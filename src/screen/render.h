// The character-cell renderer: framebuffer, cell grid, status line, cursor,
// pointer and the FPS counter.
#pragma once

#include <cstdint>

// Cells of the last frame drawn, the partly visible last ones included.
extern int32_t VisibleColumns, VisibleRows;
// Display toggles (0 or 1), kept for the run only.
extern uint8_t ShowLineLength, Spooky, ShowFps;
// The smoothed frame duration in seconds shown by the FPS counter.
extern float FpsAverage;

struct FramebufferValues {
  uint32_t* Pixels;  // 0x00RRGGBB, top row first; nullptr when absent
  int32_t Width, Height;
};
extern FramebufferValues Framebuffer;

// The 16 text-mode colours as 0xRRGGBB.
extern const uint32_t Palette[16];

// One glyph row per character: bit k is pixel column k (0-8).
extern uint16_t GlyphMasks[16][256];
struct ColourPair {
  uint32_t Background, Foreground;
};
// Both colours of every attribute byte (background high nibble).
extern ColourPair ColourPairs[256];

// Builds GlyphMasks from CellFont and ColourPairs from Palette (start-up).
void BuildFontTables();
// Draws the whole frame from the editor's state and presents it. Draws
// nothing while there is no framebuffer or the client area is empty.
void DrawFrame();
void DeleteFramebuffer();

// Draws one 9 x 16 cell with its top-left pixel at (x, y), background
// included, clipped to the framebuffer.
void DrawCell(int32_t x, int32_t y, uint8_t character, uint8_t attribute);
// Draws printf-style text with SmallFont at (x, y), clipped to the
// framebuffer. A negative background leaves background pixels alone; a tab
// draws its glyph and 12 more background columns.
void DrawOverlayText(int32_t x, int32_t y, int32_t foreground, int32_t background, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 5, 6)))
#endif
    ;

// Formats the status-line text into out (at least 64 bytes).
void FormatStatusLine(char* out, int capacity);

void ResetRenderState();
