// Where every picture of a page comes from: the process-wide image cache
// first, then the application's image request handler or the file, with
// what was loaded put into the cache; the page background picture; and the
// tick that steps the animations on screen.
#include <memory>

#include "htmlview/document/SectionList.h"
#include "htmlview/images/GifFactories.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/ImageFormats.h"
#include "htmlview/images/ImageLoad.h"
#include "htmlview/images/Masks.h"
#include "htmlview/images/SharedImages.h"
#include "htmlview/util/ViewUtils.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Streams.h"
#include "platform/ui/WinControl.h"

namespace hv {

namespace {

bool HasGifExtension(std::string_view name) { return plat::AnsiUpperCase(plat::ExtractFileExt(name)) == ".GIF"; }

// A GIF from a factory as the page uses it: a still one becomes a plain
// bitmap (with its mask when it has transparency), an animated one stays.
std::unique_ptr<plat::TPersistent> FromGif(std::unique_ptr<TGIFImage> gif, bool still, TTransparency& transparency,
                                           std::unique_ptr<plat::TBitmap>& mask) {
  if (!gif) return nullptr;
  if (!still) return gif;
  plat::TBitmap* first = gif->FirstFrameBitmap();
  if (!first) return nullptr;
  auto bitmap = std::make_unique<plat::TBitmap>();
  bitmap->Assign(first);
  if (plat::TBitmap* firstMask = gif->FirstFrameMask()) {
    mask = std::make_unique<plat::TBitmap>();
    mask->Assign(firstMask);
    transparency = TTransparency::Gif89;
  } else if (transparency == TTransparency::BottomLeft) {
    mask = MakeMask(*bitmap, false, 0);
  }
  return bitmap;
}

// Scaling and tiling divide by a picture's sides: one without pixels is no picture.
bool HasPixels(plat::TPersistent* image) {
  if (auto* gif = dynamic_cast<TGIFImage*>(image)) return gif->ScreenWidth > 0 && gif->ScreenHeight > 0;
  if (auto* bitmap = dynamic_cast<plat::TBitmap*>(image)) return bitmap->Width() > 0 && bitmap->Height() > 0;
  return false;
}

}  // namespace

TImageUse TSectionList::FetchImage(const std::string& Name, TTransparency& Transparency, plat::TBitmap*& Mask,
                                   bool& FromCache, bool& Pending) {
  Mask = nullptr;
  FromCache = false;
  Pending = false;
  if (Name.empty()) return {};
  std::string key = TrimBlanks(plat::AnsiUpperCase(Name));

  if (ImageCache) {
    const int at = ImageCache->IndexOf(key);
    if (at >= 0) {
      TBitmapItem* item = ImageCache->Item(at);
      plat::TPersistent* image = ImageCache->TakeImage(at);
      if (!item || !image) return {};
      TImageUse use(*ImageCache, std::move(key), image);
      FromCache = true;
      if (auto* bitmap = dynamic_cast<plat::TBitmap*>(image)) {
        if (item->Transparency == TTransparency::Gif89 || item->Transparency == TTransparency::Png) {
          Transparency = item->Transparency;
        } else if (Transparency == TTransparency::BottomLeft) {
          // A mask made for this caller serves every later one too.
          if (!item->CachedMask) item->CachedMask = MakeMask(*bitmap, false, 0);
          if (item->CachedMask) item->Transparency = TTransparency::BottomLeft;
        }
        Mask = item->CachedMask.get();
      }
      return use;
    }
  }

  std::unique_ptr<plat::TPersistent> image;
  std::unique_ptr<plat::TBitmap> mask;
  if (OnImageRequest) {
    plat::TMemoryStream* stream = nullptr;
    OnImageRequest(Viewer(), Name, stream);
    if (stream && stream == DeferredImageStream) {
      Pending = true;
      return {};
    }
    // The stream stays the application's.
    if (!stream || !stream->Memory() || stream->Size() <= 0) return {};
    const TImageFormat format = DetectImageFormat(stream->Memory(), size_t(stream->Size()));
    if (format == TImageFormat::Gif || format == TImageFormat::Gif89) {
      bool still = true;
      std::unique_ptr<TGIFImage> gif = LoadGifFromStream(still, *stream);
      image = FromGif(std::move(gif), still, Transparency, mask);
    }
    if (!image) image = LoadImageStream(stream, Transparency, mask);
  } else {
    if (HasGifExtension(Name)) {
      bool still = true;
      std::unique_ptr<TGIFImage> gif = LoadGifFromFile(Name, still);
      image = FromGif(std::move(gif), still, Transparency, mask);
    }
    if (!image) image = LoadImageFile(Name, Transparency, mask);
  }
  if (image && !HasPixels(image.get())) image.reset();
  if (!image) return {};

  plat::TPersistent* const loaded = image.get();
  Mask = mask.get();
  // The document keeps a picture the cache cannot take until its contents go.
  auto keepUncached = [&] {
    UncachedImages.Add(std::move(image));
    if (mask) UncachedImages.Add(std::move(mask));
    return TImageUse(loaded);
  };
  if (!ImageCache) return keepUncached();
  const TTransparency kind = mask ? Transparency : TTransparency::None;
  auto entry = std::make_unique<TBitmapItem>(std::move(image), std::move(mask), kind);
  TBitmapItem* const item = entry.get();
  std::unique_ptr<plat::TObject> object = std::move(entry);
  try {
    const int at = ImageCache->AddObject(key, std::move(object));
    if (ImageCache->Objects(at) != item) {
      // The name was cached meanwhile (by the request handler): that entry
      // took the use and freed what was loaded here.
      TBitmapItem* cached = ImageCache->Item(at);
      FromCache = true;
      Mask = cached ? cached->CachedMask.get() : nullptr;
      if (cached && Mask) Transparency = cached->Transparency;
      return TImageUse(*ImageCache, std::move(key), cached ? cached->CachedImage.get() : nullptr);
    }
  } catch (...) {
    // The list did not take the entry: its pictures are used uncached.
    image = std::move(item->CachedImage);
    mask = std::move(item->CachedMask);
    object.reset();
    return keepUncached();
  }
  return TImageUse(*ImageCache, std::move(key), loaded);
}

void TSectionList::DropBackgroundPicture() {
  BackgroundBitmap = BackgroundPicture = BackgroundMask = nullptr;
  BackgroundTile.reset();
}

void TSectionList::ComposeBackground() {
  BackgroundTile.reset();
  BackgroundBitmap = BackgroundPicture;
  if (!BackgroundPicture || !BackgroundMask) return;
  // The tile is composed once; painting then copies it like any other.
  auto tile = std::make_unique<plat::TBitmap>();
  tile->Assign(BackgroundPicture);
  plat::TCanvas& canvas = tile->Canvas();
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(BackgroundColor | plat::clPaletteRelative);
  canvas.FillRect(plat::Rect(0, 0, tile->Width(), tile->Height()));
  StretchDrawMasked(canvas.Handle(), *BackgroundPicture, *BackgroundMask, 0, 0, tile->Width(), tile->Height());
  BackgroundTile = std::move(tile);
  BackgroundBitmap = BackgroundTile.get();
}

void TSectionList::SetBackgroundImageName(const std::string& Name) {
  DropBackgroundPicture();
  BackgroundUse.Reset();
  BackgroundName = Name;
  BackgroundFetched = false;
}

plat::TBitmap* TSectionList::FetchBackgroundImage() {
  if (!ShowImages || BackgroundFetched || BackgroundName.empty() || BackgroundBitmap) return BackgroundBitmap;
  if (!OnImageRequest && host_) BackgroundName = host_->ResolvePath(BackgroundName);
  TTransparency transparency = TTransparency::None;
  plat::TBitmap* mask = nullptr;
  bool fromCache = false, pending = false;
  BackgroundUse = FetchImage(BackgroundName, transparency, mask, fromCache, pending);
  // An animation is no background.
  BackgroundPicture = dynamic_cast<plat::TBitmap*>(BackgroundUse.Picture());
  BackgroundMask = BackgroundPicture ? mask : nullptr;
  ComposeBackground();
  // The page itself waits for it: an entry without an image object.
  if (pending) PendingImages.AddObject(BackgroundName, nullptr);
  BackgroundFetched = true;
  return BackgroundBitmap;
}

void TSectionList::AnimationTick() {
  plat::TWinControl* panel = PaintPanel();
  const plat::HWND window = panel ? panel->Handle() : 0;
  // Only what was drawn since the last drawing began is on screen.
  for (TGIFImage* gif : AnimatedGifs)
    if (gif->DrawnSinceTick) gif->AdvanceIfDue(window);
}

}  // namespace hv
