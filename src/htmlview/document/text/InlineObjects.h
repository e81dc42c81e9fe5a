#pragma once
// The objects that stand in a text section's text as one placeholder
// character each: images (character 4) and visible form controls (character
// 2), as line layout, drawing and the hit tests see them, with the section's
// lists of them in text order. The image object itself is ImageObj.h's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "htmlview/document/FormControlObj.h"
#include "htmlview/document/text/ImageObj.h"
#include "htmlview/util/FreeList.h"
#include "platform/gfx/Canvas.h"

namespace hv {

constexpr char kImageChar = 4;
constexpr char kControlChar = 2;
// Distance to the next object when there is none.
constexpr int32_t kNoObjectAhead = 9999;

// The section's images, owned, in text order; lookups by character index.
class TImageObjList : public TFreeList {
 public:
  TImageObj* Items(int index) const { return ItemAs<TImageObj>(index); }
  // The first image at or after P; Count() when none. Inline: asked for
  // every line laid out, and most sections have no images.
  int IndexAtOrAfter(int32_t P) const { return Count() == 0 ? 0 : SearchAtOrAfter(P); }
  // Inline: asked for every piece of text measured, and most sections have no images.
  TImageObj* ImageAt(int32_t P) const {
    if (Count() == 0) return nullptr;
    const int i = IndexAtOrAfter(P);
    return i < Count() && Items(i)->CharIndex == P ? Items(i) : nullptr;
  }
  int32_t DistanceToNextImage(int32_t P) const {
    if (Count() == 0) return kNoObjectAhead;
    const int i = IndexAtOrAfter(P);
    return i < Count() ? Items(i)->CharIndex - P : kNoObjectAhead;
  }
  // The first image whose last drawn picture holds (X, Y), document coordinates.
  bool PictureAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX, int32_t& IY) const;

 private:
  int SearchAtOrAfter(int32_t P) const;
};

// The section's visible controls in text order; the controls belong to their forms.
class TFormControlList {
 public:
  int Count() const { return int(items_.size()); }
  TFormControlObj* Items(int index) const { return items_[size_t(index)]; }
  void Add(TFormControlObj* Control) { items_.push_back(Control); }
  int IndexAtOrAfter(int32_t P) const { return items_.empty() ? 0 : SearchAtOrAfter(P); }
  // Inline for the same reason as the images'.
  TFormControlObj* ControlAt(int32_t P) const {
    if (items_.empty()) return nullptr;
    const int i = IndexAtOrAfter(P);
    return i < Count() && Items(i)->CharIndex == P ? Items(i) : nullptr;
  }
  int32_t DistanceToNextControl(int32_t P) const {
    if (items_.empty()) return kNoObjectAhead;
    const int i = IndexAtOrAfter(P);
    return i < Count() ? Items(i)->CharIndex - P : kNoObjectAhead;
  }

 private:
  int SearchAtOrAfter(int32_t P) const;

  std::vector<TFormControlObj*> items_;
};

}  // namespace hv
