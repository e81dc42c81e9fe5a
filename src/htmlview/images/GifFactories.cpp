/*
 * Each loader first runs a structure scan on a fresh TGIFImage, then stops it animating and hides
 * it, and reads Still from what the scan found. It then runs the full load on the same object and
 * passes the result through AfterScan. Still stays true whenever null comes back before the scan
 * succeeds.
 */
#include "htmlview/images/GifFactories.h"

#include <vector>

#include "htmlview/images/GifImage.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/ImageLoad.h"
#include "htmlview/images/SharedImages.h"
#include "platform/gfx/Bitmap.h"
#include "platform/sys/FileRoutines.h"

namespace hv {

namespace {

// After the scan: a GIF that fails its full load most likely ran out of
// memory, so the pictures nobody shows are given back.
std::unique_ptr<TGIFImage> AfterScan(std::unique_ptr<TGIFImage> gif, bool loaded) {
  if (!loaded) {
    gif.reset();
    if (ImageCache) ImageCache->PurgeUnused();
    return nullptr;
  }
  return gif;
}

void Quiet(TGIFImage& gif, bool& still) {
  gif.SetAnimating(false);
  gif.SetShown(false);
  // The scan sets Animated from FrameCount > 1, so Still turns false only for a GIF with several
  // frames.
  still = !gif.Animated;
}

}  // namespace

std::unique_ptr<TGIFImage> LoadGifFromBytes(const uint8_t* data, size_t size, bool& still, int64_t maxBytes) {
  still = true;
  auto gif = std::make_unique<TGIFImage>();
  // The scan fills PlannedBytes, which is checked before any full load. A failed scan drops the
  // object here, and the default maxBytes accepts any size.
  if (!gif->LoadBytes(data, size, true) || gif->PlannedBytes() > maxBytes) return nullptr;
  Quiet(*gif, still);
  const bool loaded = gif->LoadBytes(data, size, false);
  return AfterScan(std::move(gif), loaded);
}

std::unique_ptr<TGIFImage> LoadGifFromFile(std::string_view fileName, bool& still) {
  still = true;
  std::vector<uint8_t> bytes;
  // The vector lives until LoadGifFromBytes returns, which covers the whole in-place parse.
  if (!plat::ReadRegularFile(fileName, bytes, kMaxPictureFile)) return nullptr;
  return LoadGifFromBytes(bytes.data(), bytes.size(), still);
}

std::unique_ptr<TGIFImage> LoadGifFromStream(bool& still, plat::TStream& stream) {
  still = true;
  auto gif = std::make_unique<TGIFImage>();
  if (!gif->ScanStream(stream)) return nullptr;
  Quiet(*gif, still);
  const bool loaded = gif->LoadStream(stream);
  return AfterScan(std::move(gif), loaded);
}

}  // namespace hv
