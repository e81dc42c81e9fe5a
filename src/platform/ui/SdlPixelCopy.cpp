/*
 * Copies a rectangle of a surface into an SDL surface's pixel memory and picks one of three paths
 * by the destination format: whole rows copied with memcpy for RGB888, the same words with the top
 * byte set for ARGB8888, and otherwise a pixel-by-pixel conversion through SDL_MapRGB, which is
 * also the only path for indexed sources.
 */
#include "platform/ui/SdlPixelCopy.h"

#include <algorithm>
#include <cstring>

namespace plat {

TRect CopyToSdlSurface(const Surface& src, const TRect& r, SDL_Surface* dest) {
  TRect clip = r;
  if (!dest || !dest->format) return TRect{};
  clip.left = std::max(0, clip.left);
  clip.top = std::max(0, clip.top);
  // Only the far edges are cut to both surfaces: r = (-5, 10, 900, 50) from a 640x480 source into
  // an 800x600 window gives (0, 10, 640, 50).
  clip.right = std::min({clip.right, src.Width(), dest->w});
  clip.bottom = std::min({clip.bottom, src.Height(), dest->h});
  if (clip.IsEmpty()) return TRect{};
  const SDL_PixelFormat* f = dest->format;
  const int bpp = f->BytesPerPixel;
  const size_t width = size_t(clip.Width());
  // Rows are addressed by pitch, not by width, because SDL may pad each row beyond w * bpp.
  auto row = [&](int y) { return static_cast<uint8_t*>(dest->pixels) + ptrdiff_t(y) * dest->pitch + ptrdiff_t(clip.left) * bpp; };
  if (!src.Indexed() && f->format == SDL_PIXELFORMAT_RGB888) {
    for (int y = clip.top; y < clip.bottom; ++y) std::memcpy(row(y), src.Row32(y) + clip.left, width * 4);
    return clip;
  }
  if (!src.Indexed() && f->format == SDL_PIXELFORMAT_ARGB8888) {
    // The same layout with an alpha byte, which an opaque window wants full.
    for (int y = clip.top; y < clip.bottom; ++y) {
      const uint32_t* in = src.Row32(y) + clip.left;
      auto* out = reinterpret_cast<uint32_t*>(row(y));
      for (size_t x = 0; x < width; ++x) out[x] = in[x] | 0xFF000000u;
    }
    return clip;
  }
  for (int y = clip.top; y < clip.bottom; ++y) {
    uint8_t* out = row(y);
    for (int x = clip.left; x < clip.right; ++x, out += bpp) {
      const uint32_t rgb = src.PixelRGB(x, y);
      // Each 0x00RRGGBB value is split into bytes for SDL_MapRGB, and only bpp bytes of the result
      // are stored, since a destination pixel may be narrower than four bytes.
      const Uint32 px = SDL_MapRGB(f, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
      std::memcpy(out, &px, size_t(bpp));
    }
  }
  return clip;
}

}  // namespace plat
