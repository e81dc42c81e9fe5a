#pragma once
// The pictures every document shares: the stand-ins for pending and broken
// images, the process-wide image cache and the empty stream that means
// "image comes later". Made once at start-up and freed at the end; the
// globals only point at them.
namespace plat {
class TBitmap;
class TMemoryStream;
}  // namespace plat

namespace hv {

class TStringBitmapList;

extern plat::TBitmap* PendingImage;    // bitmap 1002
extern plat::TBitmap* ErrorImage;      // bitmap 1001
extern plat::TBitmap* ErrorImageMask;  // bitmap 1005, white = transparent
extern TStringBitmapList* ImageCache;  // sorted
extern plat::TMemoryStream* DeferredImageStream;

void InitializeSharedImages();
void FinalizeSharedImages();

}  // namespace hv
