// Copying our surfaces into SDL frame buffers: every window format gets the pixel
// SDL itself would map for the colour, only inside the part asked for and inside
// both surfaces, whatever the depth of the source.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/gfx/Surface.h"
#include "platform/ui/SdlPixelCopy.h"

using namespace plat;

namespace {

// The source is 5 pixels wider and 3 taller than the kW x kH destination, so it covers the
// destination fully. Any clipping past kW or kH therefore comes from the destination.
constexpr int kW = 37, kH = 23;
// Bytes with this value mark parts of the destination the copy must leave alone.
constexpr uint8_t kUntouched = 0xA5;

// At 8 bits or fewer the surface gets a random palette of 2^bpp colours and random indexes into
// it. Otherwise each pixel gets a random 24-bit value. The fixed seed makes every run the same.
Surface RandomSurface(int bpp, unsigned seed) {
  Surface s(kW + 5, kH + 3, bpp);
  std::mt19937 rng(seed);
  if (bpp <= 8) {
    std::vector<RGBQUAD> colors(size_t(1) << bpp);
    for (RGBQUAD& c : colors) c = RGBQUAD{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0};
    s.SetColors(colors);
  }
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.SetRawPixel(x, y, bpp <= 8 ? rng() % (1u << bpp) : rng() & 0xFFFFFF);
  return s;
}

// Only BytesPerPixel bytes are read, so 3-, 2- and 1-byte formats compare against an untouched
// value built from the same number of bytes.
Uint32 PixelAt(const SDL_Surface* d, int x, int y) {
  Uint32 px = 0;
  std::memcpy(&px, static_cast<const uint8_t*>(d->pixels) + ptrdiff_t(y) * d->pitch + x * d->format->BytesPerPixel,
              d->format->BytesPerPixel);
  return px;
}

}  // namespace

TEST(SdlPixelCopy, EveryFormatGetsTheMappedColourInsideThePartOnly) {
  const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888,   SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGR888,
                            SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB24,    SDL_PIXELFORMAT_RGB565,
                            SDL_PIXELFORMAT_RGB332};
  // Five parts: the whole surface; an inner part; one starting at -5,-4 and running past the
  // bottom; one running past both edges; and one of zero width.
  const TRect parts[] = {{0, 0, kW, kH}, {3, 2, 20, 9}, {-5, -4, 6, 30}, {30, 15, 100, 100}, {10, 10, 10, 20}};
  for (int bpp : {32, 8}) {
    const Surface src = RandomSurface(bpp, 7u + unsigned(bpp));
    for (Uint32 format : formats) {
      for (const TRect& part : parts) {
        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " from " + std::to_string(bpp) + " bits, part " +
                     std::to_string(part.left) + "," + std::to_string(part.top) + "-" + std::to_string(part.right) +
                     "," + std::to_string(part.bottom));
        SDL_Surface* dest = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        ASSERT_NE(dest, nullptr) << SDL_GetError();
        std::memset(dest->pixels, kUntouched, size_t(dest->pitch) * size_t(dest->h));
        Uint32 untouched = 0;
        // Filled with the same number of bytes PixelAt reads, so untouched pixels compare equal.
        std::memset(&untouched, kUntouched, dest->format->BytesPerPixel);

        const TRect copied = CopyToSdlSurface(src, part, dest);
        // The part clipped to the destination: {-5,-4,6,30} becomes {0,0,6,23}. An empty result
        // such as {10,10,10,20} becomes the all-zero rect.
        TRect want{std::max(0, part.left), std::max(0, part.top), std::min(part.right, kW), std::min(part.bottom, kH)};
        if (want.IsEmpty()) want = TRect{};
        EXPECT_EQ(copied, want);

        int wrong = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const bool inside = x >= want.left && x < want.right && y >= want.top && y < want.bottom;
            const uint32_t rgb = src.PixelRGB(x, y);
            const Uint32 expected =
                inside ? SDL_MapRGB(dest->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) : untouched;
            // Only the first three wrong pixels are reported, but all of them are counted.
            if (PixelAt(dest, x, y) != expected && ++wrong <= 3)
              ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << PixelAt(dest, x, y) << " instead of "
                            << expected;
          }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(dest);
      }
    }
  }
}
