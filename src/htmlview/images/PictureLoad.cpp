/*
 * Turns picture bytes into a shown picture under a memory budget. The GIF reader runs first when
 * the source says GIF; a still result becomes a plain bitmap with a mask, an animated one is
 * returned unchanged. Anything else, or a GIF the reader refuses, is checked by the size its
 * header claims before it is decoded. It then goes to the file or stream loaders. Every result is
 * then checked for pixels and for its real bytes, mask included, so an empty or over-budget
 * picture comes back null with no mask.
 */
#include "htmlview/images/PictureLoad.h"

#include "htmlview/images/GifFactories.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/ImageFormats.h"
#include "htmlview/images/ImageLoad.h"
#include "htmlview/images/Masks.h"
#include "platform/gfx/Bitmap.h"

namespace hv {

namespace {

// A GIF from the reader as the page uses it: a still one becomes a plain
// bitmap (with its mask when it has transparency), an animated one stays.
std::unique_ptr<plat::TPersistent> FromGif(std::unique_ptr<TGIFImage> gif, bool still, TTransparency& transparency,
                                           std::unique_ptr<plat::TBitmap>& mask) {
  if (!gif) return nullptr;
  // An animated GIF stays a TGIFImage and gets no mask here.
  if (!still) return gif;
  plat::TBitmap* first = gif->FirstFrameBitmap();
  if (!first) return nullptr;
  auto bitmap = std::make_unique<plat::TBitmap>();
  bitmap->Assign(first);
  // A mask from the GIF itself marks the transparency as Gif89; otherwise one is made only when
  // the caller asked for bottom-left transparency, and it stays null if MakeMask fails.
  if (plat::TBitmap* firstMask = gif->FirstFrameMask()) {
    mask = std::make_unique<plat::TBitmap>();
    mask->Assign(firstMask);
    transparency = TTransparency::Gif89;
  } else if (transparency == TTransparency::BottomLeft) {
    mask = MakeMask(*bitmap, false, 0);
  }
  return bitmap;
}

bool IsGif(const uint8_t* data, size_t size, const TPictureSource& source) {
  // A file is judged by its extension alone, a stream by its first bytes.
  if (source.FromFile) return source.Extension == ".gif";
  const TImageFormat format = DetectImageFormat(data, size);
  return format == TImageFormat::Gif || format == TImageFormat::Gif89;
}

int64_t SurfaceBytes(plat::TBitmap* bitmap) {
  if (!bitmap) return 0;
  // An indexed surface counts one byte per pixel and any other four: 100 by 50 gives 5000 or 20000
  // bytes.
  const int64_t perPixel = bitmap->GetSurface() && bitmap->GetSurface()->Indexed() ? 1 : 4;
  return int64_t(bitmap->Width()) * int64_t(bitmap->Height()) * perPixel;
}

}  // namespace

std::unique_ptr<plat::TPersistent> LoadPicture(const uint8_t* data, size_t size, const TPictureSource& source,
                                               int64_t maxBytes, TTransparency& transparency,
                                               std::unique_ptr<plat::TBitmap>& mask) {
  mask.reset();
  std::unique_ptr<plat::TPersistent> picture;
  if (IsGif(data, size, source)) {
    bool still = true;
    std::unique_ptr<TGIFImage> gif = LoadGifFromBytes(data, size, still, maxBytes);
    picture = FromGif(std::move(gif), still, transparency, mask);
  }
  // This is also reached when the GIF reader returned nothing.
  if (!picture) {
    // The screen picture, and a mask of at most as many pixels.
    const int64_t claimed = ClaimedBitmapBytes(data, size);
    // Refused before any decoding, on the size the header claims.
    if (claimed > maxBytes) return nullptr;
    picture = source.FromFile ? LoadImageBytes(data, size, source.Extension, transparency, mask)
                              : LoadStreamBytes(data, size, transparency, mask);
  }
  if (picture && !HasPixels(picture.get())) picture.reset();
  // The real bytes, picture and mask together, can differ from the claim, so they are checked
  // again after decoding.
  if (!picture || PictureBytes(picture.get(), mask.get()) > maxBytes) {
    mask.reset();
    return nullptr;
  }
  return picture;
}

TPictureKind KindOf(plat::TPersistent* picture) {
  TPictureKind kind;
  if (auto* gif = dynamic_cast<TGIFImage*>(picture))
    kind.Gif = gif;
  else
    kind.Bitmap = dynamic_cast<plat::TBitmap*>(picture);
  return kind;
}

int64_t PictureBytes(plat::TPersistent* picture, plat::TBitmap* mask) {
  const TPictureKind kind = KindOf(picture);
  const int64_t own = kind.Gif ? kind.Gif->PlannedBytes() : SurfaceBytes(kind.Bitmap);
  return own + SurfaceBytes(mask);
}

bool HasPixels(plat::TPersistent* picture) {
  const TPictureKind kind = KindOf(picture);
  // A GIF is measured by its screen size, not by any frame.
  if (kind.Gif) return kind.Gif->ScreenWidth > 0 && kind.Gif->ScreenHeight > 0;
  return kind.Bitmap && kind.Bitmap->Width() > 0 && kind.Bitmap->Height() > 0;
}

}  // namespace hv
