// Copying the editor's frame into the window's surface: one band at a
// time, each pixel as a Scale x Scale block, converted when the surface
// does not hold 0x00RRGGBB words.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/front_end.h"

// Row scratch for surfaces of another pixel format: one scaled row in
// 0x00RRGGBB words before its conversion. Grown on demand, freed by
// ReleaseRowScratch.
struct RowScratchValues {
  uint32_t* Words = nullptr;
  size_t Capacity = 0;  // in words
};

// Whether a surface of this format takes the frame's words as they are.
bool TakesFrameWordsAsTheyAre(uint32_t format);

// The device rectangle that `band` of a `width` x `height` frame covers at
// `scale` on a surface of surfaceWidth x surfaceHeight; false when it is
// empty there.
bool ScaledBandRect(const PixelBand& band, int width, int height, int scale, int surfaceWidth, int surfaceHeight,
                    SDL_Rect* rect);

// Writes `rect` (from ScaledBandRect) of the scaled frame into `surface`,
// which must be locked if it needs it. False, with SDL's error set, when the
// surface's format cannot be converted to or the scratch cannot grow.
bool CopyScaledBand(const uint32_t* pixels, int width, int scale, const SDL_Rect& rect, SDL_Surface* surface,
                    RowScratchValues* scratch);

void ReleaseRowScratch(RowScratchValues* scratch);
