#include "htmlview/images/SharedImages.h"

#include <exception>

#include "htmlview/images/ImageCache.h"
#include "platform/gfx/Bitmap.h"
#include "platform/sys/Resources.h"
#include "platform/sys/Streams.h"

namespace hv {

plat::TBitmap* PendingImage = nullptr;
plat::TBitmap* ErrorImage = nullptr;
plat::TBitmap* ErrorImageMask = nullptr;
TStringBitmapList* ImageCache = nullptr;
plat::TMemoryStream* DeferredImageStream = nullptr;

namespace {

// A bitmap resource of the program; an empty bitmap when it is missing or
// damaged, so that drawing it paints nothing.
plat::TBitmap* LoadBitmapResource(int id) {
  auto* bitmap = new plat::TBitmap;
  if (const plat::ResourceEntry* res = plat::FindResource(id, "BITMAP")) {
    try {
      bitmap->LoadFromBytes(res->data, res->size);
    } catch (const std::exception&) {
      delete bitmap;
      bitmap = new plat::TBitmap;
    }
  }
  return bitmap;
}

}  // namespace

void InitializeSharedImages() {
  PendingImage = LoadBitmapResource(1002);
  ErrorImage = LoadBitmapResource(1001);
  ErrorImageMask = LoadBitmapResource(1005);
  ImageCache = new TStringBitmapList;
  ImageCache->SetSorted(true);
  DeferredImageStream = new plat::TMemoryStream;
}

void FinalizeSharedImages() {
  delete PendingImage;
  delete ErrorImage;
  delete ErrorImageMask;
  delete ImageCache;
  delete DeferredImageStream;
  PendingImage = ErrorImage = ErrorImageMask = nullptr;
  ImageCache = nullptr;
  DeferredImageStream = nullptr;
}

}  // namespace hv
