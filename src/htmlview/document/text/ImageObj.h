#pragma once
// An inline picture (IMG, or the picture of an image input) standing in a
// text section as one placeholder character: its attributes, its picture
// fetched through the document, the size it takes in the line, its drawing
// with the link frame and the placeholder box with ALT text, and where it
// was last drawn for the hit tests.
#include <cstdint>
#include <memory>
#include <string>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/FloatingImage.h"
#include "htmlview/images/ImageUse.h"
#include "htmlview/images/Transparency.h"
#include "platform/gfx/Canvas.h"

namespace plat {
class TBitmap;
class TPersistent;
}  // namespace plat

namespace hv {

class TAttributeList;
class TCell;
class TFontObj;
class TFormControlObj;
class TGIFImage;
class TSectionList;

// Pictures without a box of at least this size show no placeholder picture;
// the ALT text starts this far from the left.
constexpr int32_t kPlaceholderSide = 24;

class TImageObj : public TFloatingImage {
 public:
  TImageObj();
  // Reads the tag's attributes; document numbers are clamped on the way in.
  TImageObj(const TAttributeList& Attributes, TCell* Owner);
  ~TImageObj() override;
  TImageObj(const TImageObj&) = delete;
  TImageObj& operator=(const TImageObj&) = delete;

  int32_t CharIndex = 0;        // index of its placeholder in the section text
  int32_t HeightAttr = 0;       // HEIGHT in pixels; 0 when not given
  int32_t WidthAttr = 0;        // WIDTH in pixels or percent; 0 when not given
  bool WidthIsPercent = false;  // the width follows the layout width
  int32_t PictureWidth = 0, PictureHeight = 0;  // the size it is drawn in
  int32_t NaturalWidth = 0;     // the picture's own width, frame included
  bool SizeFixed = false;       // later layouts keep the size
  std::string SourceName;       // SRC; a file path once resolved
  std::string AltText;
  bool BorderOff = false;       // BORDER=0: no link frame
  plat::TPersistent* Picture = nullptr;  // a bitmap, a GIF, or a shared stand-in; null before the fetch
  plat::TBitmap* PictureMask = nullptr;  // white where the picture is transparent
  TSectionList* Document = nullptr;      // set by the first measuring
  TTransparency Transparency = TTransparency::None;
  bool ServerMap = false;       // ISMAP: a link gets the point inside the image
  bool HasMapRef = false;       // USEMAP: the areas of a map of the document decide
  std::string MapRef;           // that map's name, upper-cased
  TFormControlObj* InputControl = nullptr;  // the INPUT TYPE=image the picture belongs to
  TCell* OwnerCell = nullptr;   // its colour shows behind a transparent animation
  bool Framed = false;          // a one-pixel link frame lies inside the box
  // Where the picture was last drawn or placed, the top in document
  // coordinates. A new layout moves it nowhere until it is drawn again, so
  // the mouse finds nothing where the picture no longer stands.
  static constexpr int32_t kNowhere = -kMaxDocY;
  int32_t PictureLeft = 0;
  int32_t PictureTop = kNowhere;

  // Fetches the picture on first use and settles the size; a percentage
  // width refers to AvailableWidth.
  virtual void LoadAndMeasure(TSectionList* ADocument, plat::TCanvas& Canvas, TFontObj* FontRun,
                              int32_t AvailableWidth);
  // Draws with the left edge at X; TopY and BaselineY of the line in document Y.
  virtual void DrawImage(plat::TCanvas& Canvas, int32_t X, int32_t TopY, int32_t BaselineY, TFontObj* FontRun);
  // Takes the place the drawing would give it, for the hit tests, without
  // drawing: for a picture outside what is painted.
  void PlaceImage(int32_t X, int32_t TopY, int32_t BaselineY, const TFontObj* FontRun);

  // Whether (X, Y), in document coordinates, lies on the picture as last drawn.
  bool Hit(int32_t X, int32_t Y, int32_t& IX, int32_t& IY) const;
  // Whether the picture shown is a stand-in (images off, pending or broken).
  bool ShowsPlaceholder() const;

 private:
  void Fetch();
  // Where the drawing puts the parts for a left edge at X and a line from
  // TopY to BaselineY: the box and the text in panel Y, the picture's top
  // left in panel co-ordinates. The hit tests take the picture's place.
  struct TPlace {
    plat::TPersistent* Shown = nullptr;  // the picture or a stand-in
    bool Placeholder = false;
    bool DrawsPicture = false;  // a stand-in in too small a box is left out
    int64_t BoxTop = 0, TextTop = 0;
    int32_t PictureX = 0, PictureY = 0;
  };
  TPlace TakePlace(int32_t X, int32_t TopY, int32_t BaselineY, const TFontObj* FontRun);
  void DrawPicture(plat::TCanvas& Canvas, plat::TPersistent* Pic, plat::TBitmap* Mask, int32_t PX, int32_t PY);
  std::unique_ptr<TGIFImage> ownCopy_;    // a private copy of a cached animation
  TGIFImage* animation_ = nullptr;        // the animation shown, entered in the page's list
  // The fetched picture's hold on the cache; declared last, so it is given
  // back first, once the destructor has taken the animation off the page.
  TImageUse use_;
};

}  // namespace hv
