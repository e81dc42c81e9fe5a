#pragma once
// The objects that stand in a text section's text as one placeholder
// character each: images (character 4) and visible form controls (character
// 2), as line layout, drawing and the hit tests see them, with the section's
// lists of them in text order. The pictures build on the image class.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "htmlview/document/FloatingImage.h"
#include "htmlview/document/FormControlObj.h"
#include "htmlview/util/FreeList.h"
#include "platform/gfx/Canvas.h"

namespace hv {

class TFontObj;
class TSectionList;
class TUrlTarget;

constexpr char kImageChar = 4;
constexpr char kControlChar = 2;
// Distance to the next object when there is none.
constexpr int32_t kNoObjectAhead = 9999;

class TImageObj : public TFloatingImage {
 public:
  int32_t CharIndex = 0;        // index of its placeholder in the section text
  bool WidthIsPercent = false;  // the width follows the layout width
  bool ServerMap = false;       // ISMAP: a link gets the point inside the image
  bool HasMapRef = false;       // USEMAP: the areas of a map of the document decide
  std::string MapRef;           // that map's name, upper-cased
  TFormControlObj* InputControl = nullptr;  // the INPUT TYPE=image the picture belongs to
  bool Framed = false;          // a one-pixel link frame lies inside the box
  int32_t PictureLeft = 0;      // where the picture was last drawn
  int32_t PictureTop = 0;       // the same, in document coordinates
  int32_t FloatTop = 0;         // document Y where layout placed it as a float

  // Fetches and sizes the picture; a percentage width refers to AvailableWidth.
  virtual void LoadAndMeasure(TSectionList* Document, plat::TCanvas& Canvas, TFontObj* FontRun,
                              int32_t AvailableWidth) = 0;
  // Draws with the left edge at X; TopY and BaselineY of the line in document Y.
  virtual void DrawImage(plat::TCanvas& Canvas, int32_t X, int32_t TopY, int32_t BaselineY,
                         TFontObj* FontRun) = 0;
  // An image input takes clicks on its picture: it is told where.
  virtual void RecordClick(int32_t IX, int32_t IY) {}

  // Whether (X, Y), in document coordinates, lies on the picture as last drawn.
  bool Hit(int32_t X, int32_t Y, int32_t& IX, int32_t& IY) const;
};

// The section's images, owned, in text order; lookups by character index.
class TImageObjList : public TFreeList {
 public:
  TImageObj* Items(int index) const { return ItemAs<TImageObj>(index); }
  // The first image at or after P; Count() when none.
  int IndexAtOrAfter(int32_t P) const;
  TImageObj* ImageAt(int32_t P) const;
  int32_t DistanceToNextImage(int32_t P) const;
  // The first image whose last drawn picture holds (X, Y), document coordinates.
  bool PictureAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX, int32_t& IY) const;
};

// The section's visible controls in text order; the controls belong to their forms.
class TFormControlList {
 public:
  int Count() const { return int(items_.size()); }
  TFormControlObj* Items(int index) const { return items_[size_t(index)]; }
  void Add(TFormControlObj* Control) { items_.push_back(Control); }
  int IndexAtOrAfter(int32_t P) const;
  TFormControlObj* ControlAt(int32_t P) const;
  int32_t DistanceToNextControl(int32_t P) const;

 private:
  std::vector<TFormControlObj*> items_;
};

}  // namespace hv
