#include "htmlview/document/text/ImageObj.h"

#include <algorithm>

#include "htmlview/document/Cell.h"
#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/FontRuns.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/Masks.h"
#include "htmlview/images/PictureLoad.h"
#include "htmlview/images/SharedImages.h"
#include "htmlview/reader/Attributes.h"
#include "htmlview/util/Clamp.h"
#include "htmlview/util/ViewDraw.h"
#include "htmlview/util/ViewUtils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/Types.h"
#include "platform/sys/Ansi.h"

namespace hv {

namespace {

// Stand-in pictures sit this far inside their box.
constexpr int32_t kPlaceholderInset = 4;

// Reads the pixel size of a GIF (its screen size) or of a bitmap; a picture of any other kind
// gives 0 by 0. Both sides are clamped, so the products in Scaled fit.
void PictureSize(plat::TPersistent* picture, int32_t& w, int32_t& h) {
  w = h = 0;
  const TPictureKind kind = KindOf(picture);
  if (TGIFImage* gif = kind.Gif) {
    w = gif->ScreenWidth;
    h = gif->ScreenHeight;
  } else if (plat::TBitmap* bitmap = kind.Bitmap) {
    w = bitmap->Width();
    h = bitmap->Height();
  }
  w = ClampPixels(w);
  h = ClampPixels(h);
}

// A * B / C rounded to nearest, as a size; sides are clamped already, so
// the product fits. Zero for a picture without pixels.
int32_t Scaled(int32_t a, int32_t b, int32_t c) { return c > 0 ? ClampPixels(plat::MulDiv(a, b, c)) : 0; }

// Plain, whatever style the text before left on the canvas: the box is
// measured in this font and its text drawn in it.
void SetLabelFont(plat::TCanvas& Canvas) {
  Canvas.Font().SetName("Arial");
  Canvas.Font().SetSize(8);
  Canvas.Font().SetStyle(0);
}

}  // namespace

TImageObj::TImageObj() = default;

// Alignment defaults to bottom and side space to 5 before the attributes are read. A later
// attribute of the same kind overwrites an earlier one.
TImageObj::TImageObj(const TAttributeList& Attributes, TCell* Owner) : OwnerCell(Owner) {
  Alignment = iaBottom;
  SideSpace = 5;
  for (int i = 0; i < Attributes.Count(); ++i) {
    const TAttribute& a = *Attributes.Items(i);
    switch (a.Symbol) {
      case attrSRC:
        SourceName = a.Text;
        break;
      case attrALT:
        AltText = a.Text;
        break;
      case attrALIGN: {
        const std::string v = plat::AnsiUpperCase(a.Text);
        // The value is compared upper-cased, so "absmiddle" matches. An unknown value such as
        // BOTTOM leaves the alignment as it was.
        if (v == "TOP")
          Alignment = iaTop;
        else if (v == "MIDDLE" || v == "ABSMIDDLE")
          Alignment = iaMiddle;
        else if (v == "LEFT")
          Alignment = iaFloatLeft;
        else if (v == "RIGHT")
          Alignment = iaFloatRight;
        break;
      }
      case attrBORDER:
        // Only BORDER=0 turns the link frame off; any other number leaves it on.
        BorderOff = a.Number == 0;
        break;
      case attrWIDTH:
        // A percent outside 1 to 100 is ignored and keeps any earlier WIDTH.
        if (a.Text.find('%') != std::string::npos) {
          if (a.Number >= 1 && a.Number <= 100) {
            WidthAttr = a.Number;
            WidthIsPercent = true;
          }
        } else {
          // A negative width counts as none.
          WidthAttr = ClampPixels(a.Number);
          WidthIsPercent = false;
        }
        break;
      case attrHEIGHT:
        // HEIGHT=0 or a negative height becomes 1, so a given HEIGHT always counts as set when
        // sizes are chosen.
        HeightAttr = std::max<int32_t>(1, ClampPixels(a.Number));
        break;
      case attrTRANSP:
        Transparency = TTransparency::BottomLeft;
        break;
      case attrISMAP:
        ServerMap = true;
        break;
      case attrUSEMAP:
        HasMapRef = true;
        // USEMAP="#map1" becomes "MAP1". A lone "#" is kept, because the hash is dropped only when
        // something follows it.
        MapRef = TrimBlanks(plat::AnsiUpperCase(a.Text));
        if (MapRef.size() > 1 && MapRef[0] == '#') MapRef.erase(0, 1);
        break;
      case attrHSPACE:
        SideSpace = SideSpaceOf(a.Number);
        break;
      default:
        break;
    }
  }
}

TImageObj::~TImageObj() {
  // The page's tick must not reach an animation that goes with this image
  // or that the cache may free once its use is given back. A page being
  // cleared has emptied the list already.
  if (animation_ && Document) {
    auto& gifs = Document->AnimatedGifs;
    // Erase-remove takes out every entry of the page's list that points at this animation.
    gifs.erase(std::remove(gifs.begin(), gifs.end(), animation_), gifs.end());
  }
}

// Also true before the first measuring, when Document is still null.
bool TImageObj::ShowsPlaceholder() const {
  return !Document || !Document->ShowImages || !Picture || Picture == PendingImage || Picture == ErrorImage;
}

void TImageObj::Fetch() {
  if (!SourceName.empty()) {
    if (!Document->OnImageRequest && Document->Host()) SourceName = Document->Host()->ResolvePath(SourceName);
    const bool listed = Document->PendingImages.IndexOf(SourceName) >= 0;
    bool pending = listed, fromCache = false;
    plat::TBitmap* mask = nullptr;
    if (!listed) use_ = Document->FetchImage(SourceName, Transparency, mask, fromCache, pending);
    plat::TPersistent* picture = use_.Picture();
    // Every use of a shared animation runs its own frames, each copy held
    // within the page's budget.
    if (TGIFImage* shared = KindOf(picture).Gif; shared && fromCache && !Document->ChargePictureBytes(PictureBytes(shared))) {
      use_.Reset();
      picture = nullptr;
    }
    if (TGIFImage* gif = KindOf(picture).Gif) {
      if (fromCache) {
        // The copy is owned by ownCopy_, so this image's frames advance on their own while the
        // shared animation stays held by use_.
        ownCopy_ = TGIFImage::CreateCopy(*gif);
        gif = ownCopy_.get();
      }
      Document->AnimatedGifs.push_back(gif);
      animation_ = gif;
      Picture = gif;
      PictureMask = nullptr;
    } else if (picture) {
      Picture = picture;
      PictureMask = mask;
    } else if (pending) {
      Picture = PendingImage;
      if (!listed) Document->PendingImages.AddObject(SourceName, this);
    }
  }
  // No source, a failed fetch or a refused copy all end here with the error image and its mask.
  if (!Picture) {
    Picture = ErrorImage;
    PictureMask = ErrorImageMask;
    Transparency = TTransparency::BottomLeft;
  }
}

void TImageObj::LoadAndMeasure(TSectionList* ADocument, plat::TCanvas& Canvas, TFontObj* FontRun,
                               int32_t AvailableWidth) {
  Document = ADocument;
  // Until the next draw or place, hit tests miss this image.
  PictureTop = kNowhere;
  if (!Document) return;
  const bool show = Document->ShowImages;
  if (show && !Picture) Fetch();
  int32_t w0 = 0, h0 = 0;
  // With images off, the size is measured from the pending image.
  PictureSize(show ? Picture : PendingImage, w0, h0);
  const bool placeholder = ShowsPlaceholder();

  if (!SizeFixed) {
    if (placeholder) {
      if (WidthAttr && HeightAttr) {
        PictureWidth = WidthAttr;
        PictureHeight = HeightAttr;
        SizeFixed = true;
      } else {
        PictureWidth = w0;
        PictureHeight = h0;
      }
    } else if (WidthIsPercent) {
      // Follows every new layout width.
      PictureWidth = Scaled(ClampPixels(AvailableWidth), WidthAttr, 100);
      PictureHeight = HeightAttr ? HeightAttr : h0;
    } else {
      if (WidthAttr && HeightAttr) {
        PictureWidth = WidthAttr;
        PictureHeight = HeightAttr;
      } else if (HeightAttr) {
        PictureHeight = HeightAttr;
        // HEIGHT alone keeps the aspect: a 200x100 picture with HEIGHT=50 is drawn 100 wide
        // (50*200/100).
        PictureWidth = Scaled(HeightAttr, w0, h0);
      } else if (WidthAttr) {
        PictureWidth = WidthAttr;
        // WIDTH alone: a 200x100 picture with WIDTH=50 is drawn 25 high.
        PictureHeight = Scaled(WidthAttr, h0, w0);
      } else {
        PictureWidth = w0;
        PictureHeight = h0;
      }
      SizeFixed = true;
    }
    if (placeholder && !SizeFixed) {
      // Room for the stand-in picture and the ALT text on one line beside it.
      int32_t w = 0, h = 0;
      if (!AltText.empty()) {
        plat::TFont saved;
        saved.Assign(&Canvas.Font());
        SetLabelFont(Canvas);
        w = ClampPixels(int64_t(Canvas.TextWidth(AltText)) + 2);
        h = ClampPixels(Canvas.TextHeight(AltText));
        Canvas.Font().Assign(&saved);
      }
      // For example, ALT text 60 wide gives a width of at least 62 + 24 = 86, and a height of at
      // least 24 or the text height.
      PictureWidth = std::max(PictureWidth, ClampPixels(int64_t(w) + kPlaceholderSide));
      PictureHeight = std::max(PictureHeight, std::max(kPlaceholderSide, h));
    }
  }
  // The frame is drawn only inside a link without BORDER=0. It adds a pixel on each side, hence
  // the 2 on each measure.
  Framed = FontRun && !FontRun->Link.LinkUrl.empty() && !BorderOff;
  BoxWidth = PictureWidth + (Framed ? 2 : 0);
  NaturalWidth = ClampPixels(int64_t(w0) + (Framed ? 2 : 0));
  BoxHeight = PictureHeight + (Framed ? 2 : 0);
}

TImageObj::TPlace TImageObj::TakePlace(int32_t X, int32_t TopY, int32_t BaselineY, const TFontObj* FontRun) {
  TPlace p;
  const bool show = Document->ShowImages;
  p.Shown = show ? Picture : PendingImage;
  p.Placeholder = !show || p.Shown == ErrorImage || p.Shown == PendingImage;
  // Converts from document Y to panel Y by subtracting ScrollTop. Top and floating alignments keep
  // the box at the line's top.
  const int64_t top = int64_t(TopY) - Document->ScrollTop, base = int64_t(BaselineY) - Document->ScrollTop;
  p.BoxTop = p.TextTop = top;
  if (Alignment == iaMiddle) {
    const int64_t descent = FontRun ? FontRun->DescentPixels : 0, cell = FontRun ? FontRun->CellHeight : 0;
    // Centres the box on the middle of the font cell. With baseline 100, descent 3, cell 16 and
    // box 20: 100+3-8-10 = 85.
    p.BoxTop = base + descent - cell / 2 - BoxHeight / 2;
    p.TextTop = p.BoxTop;
  } else if (Alignment == iaBottom) {
    // The box bottom sits on the baseline; the text area is placed from the picture height, which
    // excludes the frame.
    p.BoxTop = base - BoxHeight;
    p.TextTop = base - PictureHeight;
  }
  // A stand-in picture needs a box it fits in; without one the mouse finds
  // the box itself.
  p.DrawsPicture = !(p.Placeholder && (PictureHeight < kPlaceholderSide || PictureWidth < kPlaceholderSide));
  const int64_t inset = (p.Placeholder && p.DrawsPicture ? kPlaceholderInset : 0) + (Framed ? 1 : 0);
  p.PictureX = ClampToDocY(int64_t(X) + inset);
  p.PictureY = ClampToDocY(p.BoxTop + inset);
  PictureLeft = p.PictureX;
  // Stored back in document Y, so hit tests stay valid as the page scrolls.
  PictureTop = AddY(p.PictureY, Document->ScrollTop);
  return p;
}

void TImageObj::PlaceImage(int32_t X, int32_t TopY, int32_t BaselineY, const TFontObj* FontRun) {
  if (!Document) return;  // never measured
  TakePlace(X, TopY, BaselineY, FontRun);
}

void TImageObj::DrawImage(plat::TCanvas& Canvas, int32_t X, int32_t TopY, int32_t BaselineY, TFontObj* FontRun) {
  if (!Document) return;  // never measured
  const TPlace p = TakePlace(X, TopY, BaselineY, FontRun);
  plat::TPersistent* pic = p.Shown;
  // The mask is used only for a bitmap shown with images on.
  plat::TBitmap* mask = Document->ShowImages && KindOf(pic).Bitmap ? PictureMask : nullptr;

  // The font is restored at the end so following text keeps its own font. The text colour is taken
  // before it is set to black.
  plat::TFont saved;
  saved.Assign(&Canvas.Font());
  const plat::TColor textColor = Canvas.Font().Color();
  Canvas.Brush().SetStyle(plat::bsClear);
  Canvas.Font().SetColor(plat::clBlack);
  SetLabelFont(Canvas);

  if (p.DrawsPicture) DrawPicture(Canvas, pic, mask, p.PictureX, p.PictureY);
  plat::SetTextAlign(Canvas.Handle(), plat::TA_LEFT | plat::TA_TOP);

  const int64_t inset = p.Placeholder ? kPlaceholderInset : 0;
  const int32_t altLeft = ClampToDocY(int64_t(X) + kPlaceholderSide),
                altRight = ClampToDocY(int64_t(X) + PictureWidth - 2);
  const int32_t altTop = ClampToDocY(p.TextTop + inset), altBottom = ClampToDocY(p.TextTop + PictureHeight - 1);
  if (p.Placeholder && !Framed) {
    Canvas.Font().SetColor(textColor);
    if (!AltText.empty()) DrawWrappedText(Canvas, altLeft, altTop, altRight, altBottom, AltText);
    DrawBorder3D(Document->BackgroundColor, Canvas, X, ClampToDocY(p.TextTop),
                 ClampToDocY(int64_t(X) + PictureWidth - 1), ClampToDocY(p.TextTop + PictureHeight - 1), false);
  }
  if (Framed) {
    // The run's font colour is preferred; the document's link colour is used when no run is given.
    const plat::TColor link = FontRun ? FontRun->RunFont().Color() : Document->LinkColor;
    Canvas.Pen().SetColor(link);
    Canvas.Font().SetColor(link);
    if (p.Placeholder && !AltText.empty()) DrawWrappedText(Canvas, altLeft, altTop, altRight, altBottom, AltText);
    Canvas.Rectangle(X, ClampToDocY(p.BoxTop), ClampToDocY(int64_t(X) + BoxWidth), ClampToDocY(p.BoxTop + BoxHeight));
  }
  Canvas.Font().Assign(&saved);
}

void TImageObj::DrawPicture(plat::TCanvas& Canvas, plat::TPersistent* Pic, plat::TBitmap* Mask, int32_t PX,
                            int32_t PY) {
  const TPictureKind kind = KindOf(Pic);
  if (TGIFImage* gif = kind.Gif) {
    // The flag tells the page's tick that this animation was drawn.
    gif->DrawnSinceTick = true;
    gif->SetShown(true);
    TGifBackdrop backdrop;
    backdrop.ScrollTop = Document->ScrollTop;
    // Backdrop: the owning cell's own colour first, then the page's background tile, then the page
    // colour.
    if (OwnerCell && OwnerCell != Document && OwnerCell->HasBgColor)
      backdrop.Color = plat::ColorToRGB(OwnerCell->BgColor);
    else if (Document->BackgroundBitmap)
      backdrop.Tile = Document->BackgroundBitmap;
    else
      backdrop.Color = plat::ColorToRGB(Document->BackgroundColor);
    gif->Draw(Canvas, backdrop, PX, PY, PictureWidth, PictureHeight);
    return;
  }
  plat::TBitmap* bitmap = kind.Bitmap;
  if (!bitmap) return;
  try {
    plat::HDC dc = Canvas.Handle();
    const int bw = bitmap->Width(), bh = bitmap->Height();
    if ((Transparency != TTransparency::None || Pic == ErrorImage) && Mask) {
      if (Pic == ErrorImage)
        StretchDrawMasked(dc, *bitmap, *Mask, PX, PY, bw, bh);
      else
        StretchDrawMasked(dc, *bitmap, *Mask, PX, PY, PictureWidth, PictureHeight);
    } else if (Pic == PendingImage || Pic == ErrorImage) {
      plat::BitBlt(dc, PX, PY, bw, bh, bitmap->Canvas().Handle(), 0, 0, plat::SRCCOPY);
    } else {
      plat::SetStretchBltMode(dc, plat::COLORONCOLOR);
      plat::StretchBlt(dc, PX, PY, PictureWidth, PictureHeight, bitmap->Canvas().Handle(), 0, 0, bw, bh,
                       plat::SRCCOPY);
    }
  } catch (...) {
    // A picture that cannot be drawn is left out; the page still draws.
  }
}

bool TImageObj::Hit(int32_t X, int32_t Y, int32_t& IX, int32_t& IY) const {
  const int64_t frame = Framed ? 2 : 0;
  const int64_t dx = int64_t(X) - PictureLeft, dy = int64_t(Y) - PictureTop;
  // Only the picture area counts, excluding the frame. For a framed box 102 wide, dx 0 to 99 hits.
  // IX and IY are offsets from the picture's top left.
  if (dx < 0 || dy < 0 || dx >= BoxWidth - frame || dy >= BoxHeight - frame) return false;
  IX = int32_t(dx);
  IY = int32_t(dy);
  return true;
}

}  // namespace hv
