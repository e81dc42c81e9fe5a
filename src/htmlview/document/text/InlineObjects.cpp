#include "htmlview/document/text/InlineObjects.h"

#include <algorithm>

namespace hv {
namespace {

// Objects stand in text order, so the first one at or after P is found by
// halving: a megabyte section full of images stays linear to lay out.
template <typename Get>
int FirstAtOrAfter(int count, int32_t P, Get charIndexOf) {
  int lo = 0, hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (charIndexOf(mid) < P)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace

int TImageObjList::SearchAtOrAfter(int32_t P) const {
  return FirstAtOrAfter(Count(), P, [this](int i) { return Items(i)->CharIndex; });
}

bool TImageObjList::PictureAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX,
                              int32_t& IY) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Hit(X, Y, IX, IY)) {
      Image = Items(i);
      return true;
    }
  return false;
}

int TFormControlList::SearchAtOrAfter(int32_t P) const {
  return FirstAtOrAfter(Count(), P, [this](int i) { return Items(i)->CharIndex; });
}

}  // namespace hv
