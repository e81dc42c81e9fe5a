#pragma once
// Copying a part of one of our surfaces into the pixels of an SDL surface (the
// window's frame buffer). Our direct surfaces hold 0x00RRGGBB words, which is the
// usual 32-bit window format itself: those rows are copied as they are.
#include <SDL.h>

#include "platform/gfx/Surface.h"
#include "platform/gfx/Types.h"

namespace plat {

// Copies the pixels of r (cut to both surfaces) from src into dest; dest must be locked
// where SDL asks for it. Returns the part copied.
TRect CopyToSdlSurface(const Surface& src, const TRect& r, SDL_Surface* dest);

}  // namespace plat
