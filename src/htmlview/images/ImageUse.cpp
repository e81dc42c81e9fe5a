/*
 * Carries one cache use of a picture from handle to handle: a move hands over the cache pointer
 * and leaves the source holding none, so each use is given back once, by Reset, and only to the
 * shared ImageCache it was taken on.
 */
#include "htmlview/images/ImageUse.h"

#include <utility>

#include "htmlview/images/ImageCache.h"
#include "htmlview/images/SharedImages.h"

namespace hv {

TImageUse::TImageUse(TStringBitmapList& cache, std::string key, plat::TPersistent* picture) noexcept
    : cache_(&cache), key_(std::move(key)), picture_(picture) {}

TImageUse::TImageUse(TImageUse&& other) noexcept
    : cache_(std::exchange(other.cache_, nullptr)),
      key_(std::move(other.key_)),
      picture_(std::exchange(other.picture_, nullptr)) {}

TImageUse& TImageUse::operator=(TImageUse&& other) noexcept {
  if (this != &other) {
    // This handle's own use is given back first; overwriting it unreleased would leave its entry
    // counted as in use.
    Reset();
    cache_ = std::exchange(other.cache_, nullptr);
    key_ = std::move(other.key_);
    picture_ = std::exchange(other.picture_, nullptr);
  }
  return *this;
}

void TImageUse::Reset() noexcept {
  picture_ = nullptr;
  // A cache freed meanwhile took its entries with it: nothing to give back.
  TStringBitmapList* cache = std::exchange(cache_, nullptr);
  if (cache && cache == ImageCache) cache->ReleaseImage(key_);
  key_.clear();
}

}  // namespace hv
