#include "htmlview/images/SharedImages.h"

#include <exception>
#include <memory>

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
std::unique_ptr<plat::TBitmap> LoadBitmapResource(int id) {
  auto bitmap = std::make_unique<plat::TBitmap>();
  if (const plat::ResourceEntry* res = plat::FindResource(id, "BITMAP")) {
    try {
      bitmap->LoadFromBytes(res->data, res->size);
    } catch (const std::exception&) {
      bitmap = std::make_unique<plat::TBitmap>();
    }
  }
  return bitmap;
}

// What the globals above point at, owned here from start-up to the end.
struct TSharedImages {
  std::unique_ptr<plat::TBitmap> pending = LoadBitmapResource(1002);
  std::unique_ptr<plat::TBitmap> error = LoadBitmapResource(1001);
  std::unique_ptr<plat::TBitmap> errorMask = LoadBitmapResource(1005);
  std::unique_ptr<TStringBitmapList> cache = std::make_unique<TStringBitmapList>();
  std::unique_ptr<plat::TMemoryStream> deferred = std::make_unique<plat::TMemoryStream>();
};

std::unique_ptr<TSharedImages>& Shared() {
  static std::unique_ptr<TSharedImages> shared;
  return shared;
}

}  // namespace

void InitializeSharedImages() {
  std::unique_ptr<TSharedImages>& shared = Shared();
  shared = std::make_unique<TSharedImages>();
  PendingImage = shared->pending.get();
  ErrorImage = shared->error.get();
  ErrorImageMask = shared->errorMask.get();
  ImageCache = shared->cache.get();
  ImageCache->SetSorted(true);
  DeferredImageStream = shared->deferred.get();
}

void FinalizeSharedImages() {
  // The globals let go first, so nothing reaches a picture being freed.
  PendingImage = ErrorImage = ErrorImageMask = nullptr;
  ImageCache = nullptr;
  DeferredImageStream = nullptr;
  Shared().reset();
}

}  // namespace hv
