#pragma once
// One user's hold on a picture that the document fetched: it reaches the
// picture and, when the picture came through the image cache, gives that
// cache use back when it goes (or on Reset), so the entry may age out only
// once its last user is gone. A use outliving the shared cache it was taken
// on gives nothing back.
#include <string>

namespace plat {
class TPersistent;
}

namespace hv {

class TStringBitmapList;

class TImageUse {
 public:
  TImageUse() = default;
  // A picture the document keeps itself: there is no cache use to give back.
  explicit TImageUse(plat::TPersistent* picture) : picture_(picture) {}
  // Takes over one use of Key already taken on Cache; Picture may be null.
  TImageUse(TStringBitmapList& cache, std::string key, plat::TPersistent* picture) noexcept;
  ~TImageUse() { Reset(); }
  TImageUse(TImageUse&& other) noexcept;
  TImageUse& operator=(TImageUse&& other) noexcept;
  TImageUse(const TImageUse&) = delete;
  TImageUse& operator=(const TImageUse&) = delete;

  plat::TPersistent* Picture() const { return picture_; }
  // Whether a cache use is held, to be given back.
  bool HoldsUse() const { return cache_ != nullptr; }
  // Gives the cache use back now; the handle is empty afterwards.
  void Reset() noexcept;

 private:
  TStringBitmapList* cache_ = nullptr;  // not owned; null when no use is held
  std::string key_;
  plat::TPersistent* picture_ = nullptr;  // the cache's or the document's
};

}  // namespace hv
