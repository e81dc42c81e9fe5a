// Where every picture of a page comes from: the process-wide image cache
// first, then the application's image request handler or the file, with
// what was loaded put into the cache; the page background picture; and the
// tick that steps the animations on screen.
#include <memory>
#include <vector>

#include "htmlview/document/SectionList.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/ImageLoad.h"
#include "htmlview/images/Masks.h"
#include "htmlview/images/PictureLoad.h"
#include "htmlview/images/SharedImages.h"
#include "htmlview/util/ViewUtils.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Streams.h"
#include "platform/ui/WinControl.h"

namespace hv {

bool TSectionList::ChargePictureBytes(int64_t Bytes) {
  if (Bytes < 0 || Bytes > PictureBudgetLeft()) return false;
  PictureBytesHeld += Bytes;
  return true;
}

bool TSectionList::ChargePicture(plat::TPersistent* Picture, plat::TBitmap* Mask) {
  // A picture shown several times on the page is held once.
  if (ChargedPictures.count(Picture)) return true;
  if (!ChargePictureBytes(PictureBytes(Picture, Mask))) return false;
  ChargedPictures.insert(Picture);
  return true;
}

bool TSectionList::TakeCached(const std::string& Key, TTransparency& Transparency, plat::TBitmap*& Mask,
                              TImageUse& Use) {
  const int at = ImageCache ? ImageCache->IndexOf(Key) : -1;
  if (at < 0) return false;
  TBitmapItem* item = ImageCache->Item(at);
  plat::TPersistent* image = ImageCache->TakeImage(at);
  if (!item || !image) return true;
  TImageUse use(*ImageCache, Key, image);
  if (plat::TBitmap* bitmap = KindOf(image).Bitmap) {
    if (item->Transparency == TTransparency::Gif89 || item->Transparency == TTransparency::Png) {
      Transparency = item->Transparency;
    } else if (Transparency == TTransparency::BottomLeft) {
      // A mask made for this caller serves every later one too.
      if (!item->CachedMask) item->CachedMask = MakeMask(*bitmap, false, 0);
      if (item->CachedMask) item->Transparency = TTransparency::BottomLeft;
    }
  }
  plat::TBitmap* mask = KindOf(image).Bitmap ? item->CachedMask.get() : nullptr;
  // Beyond the page's budget the picture is not shown; the use goes back.
  if (!ChargePicture(image, mask)) return true;
  Mask = mask;
  Use = std::move(use);
  return true;
}

std::unique_ptr<plat::TPersistent> TSectionList::LoadNew(const std::string& Name, TTransparency& Transparency,
                                                          std::unique_ptr<plat::TBitmap>& Mask, bool& Pending) {
  if (OnImageRequest) {
    plat::TMemoryStream* stream = nullptr;
    OnImageRequest(Viewer(), Name, stream);
    if (stream && stream == DeferredImageStream) {
      Pending = true;
      return nullptr;
    }
    // The stream stays the application's.
    if (!stream || !stream->Memory() || stream->Size() <= 0) return nullptr;
    return LoadPicture(stream->Memory(), size_t(stream->Size()), TPictureSource{}, PictureBudgetLeft(), Transparency,
                       Mask);
  }
  std::vector<uint8_t> bytes;
  if (!plat::ReadRegularFile(Name, bytes, kMaxPictureFile)) return nullptr;
  const std::string extension = PictureExtension(Name);
  return LoadPicture(bytes.data(), bytes.size(), TPictureSource{true, extension}, PictureBudgetLeft(), Transparency,
                     Mask);
}

TImageUse TSectionList::CacheNew(std::string Key, std::unique_ptr<plat::TPersistent> Image,
                                 std::unique_ptr<plat::TBitmap> ImageMask, TTransparency& Transparency,
                                 plat::TBitmap*& Mask, bool& FromCache) {
  plat::TPersistent* const loaded = Image.get();
  Mask = ImageMask.get();
  // The document keeps a picture the cache cannot take until its contents go.
  auto keepUncached = [&] {
    UncachedImages.Add(std::move(Image));
    if (ImageMask) UncachedImages.Add(std::move(ImageMask));
    return TImageUse(loaded);
  };
  if (!ImageCache) return keepUncached();
  const TTransparency kind = ImageMask ? Transparency : TTransparency::None;
  auto entry = std::make_unique<TBitmapItem>(std::move(Image), std::move(ImageMask), kind);
  TBitmapItem* const item = entry.get();
  std::unique_ptr<plat::TObject> object = std::move(entry);
  try {
    const int at = ImageCache->AddObject(Key, std::move(object));
    if (ImageCache->Objects(at) != item) {
      // The name was cached meanwhile (by the request handler): that entry
      // took the use and freed what was loaded here.
      TBitmapItem* cached = ImageCache->Item(at);
      FromCache = true;
      Mask = cached ? cached->CachedMask.get() : nullptr;
      if (cached && Mask) Transparency = cached->Transparency;
      return TImageUse(*ImageCache, std::move(Key), cached ? cached->CachedImage.get() : nullptr);
    }
  } catch (...) {
    // The list did not take the entry: its pictures are used uncached.
    Image = std::move(item->CachedImage);
    ImageMask = std::move(item->CachedMask);
    object.reset();
    return keepUncached();
  }
  return TImageUse(*ImageCache, std::move(Key), loaded);
}

TImageUse TSectionList::FetchImage(const std::string& Name, TTransparency& Transparency, plat::TBitmap*& Mask,
                                   bool& FromCache, bool& Pending) {
  Mask = nullptr;
  FromCache = false;
  Pending = false;
  if (Name.empty()) return {};
  std::string key = TrimBlanks(plat::AnsiUpperCase(Name));
  TImageUse cached;
  if (TakeCached(key, Transparency, Mask, cached)) {
    FromCache = cached.Picture() != nullptr;
    return cached;
  }
  std::unique_ptr<plat::TBitmap> mask;
  std::unique_ptr<plat::TPersistent> image = LoadNew(Name, Transparency, mask, Pending);
  if (!image) return {};
  // The loader kept within what is left of the budget.
  ChargePicture(image.get(), mask.get());
  return CacheNew(std::move(key), std::move(image), std::move(mask), Transparency, Mask, FromCache);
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
  BackgroundPicture = KindOf(BackgroundUse.Picture()).Bitmap;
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
