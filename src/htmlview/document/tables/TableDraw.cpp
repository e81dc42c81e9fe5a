// Painting a table: per cell its background, its content and (with a
// border) a sunken frame; the spacing between the cells in the border
// colour when one is given; a raised frame around the body.
#include <algorithm>
#include <vector>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/ScopedDc.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/tables/TableMath.h"
#include "htmlview/util/ViewDraw.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/Region.h"

namespace hv {

namespace {

// A region handle freed at the end of the scope.
class TOwnedRegion {
 public:
  // Takes ownership of R, which may be null.
  explicit TOwnedRegion(plat::HRGN R) : r_(R) {}
  ~TOwnedRegion() {
    if (r_) plat::DeleteObject(r_);
  }
  TOwnedRegion(const TOwnedRegion&) = delete;
  TOwnedRegion& operator=(const TOwnedRegion&) = delete;
  plat::HRGN Get() const { return r_; }

 private:
  plat::HRGN r_;
};

// The union of the rectangles, combined in pairs so that the region stays
// shallow however many cells there are.
plat::HRGN UnionOf(std::vector<plat::TRect> Rects) {
  std::vector<plat::HRGN> parts;
  parts.reserve(Rects.size());
  for (const plat::TRect& r : Rects) parts.push_back(plat::CreateRectRgn(r.left, r.top, r.right, r.bottom));
  // Each round halves the count, e.g. 5 regions become 3, then 2, then 1.
  while (parts.size() > 1) {
    std::vector<plat::HRGN> next;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
      // The pair merges into the first region and the second is freed.
      plat::CombineRgn(parts[i], parts[i], parts[i + 1], plat::RGN_OR);
      plat::DeleteObject(parts[i + 1]);
      next.push_back(parts[i]);
    }
    // An odd last region goes on to the next round as it is.
    if (parts.size() % 2) next.push_back(parts.back());
    parts.swap(next);
  }
  // No rectangles give null; the caller owns any region returned.
  return parts.empty() ? nullptr : parts[0];
}

}  // namespace

// Rows are placed in screen Y by subtracting ScrollTop; the return is the body's bottom in
// document Y.
int32_t ThtmlTable::DrawBody(plat::TCanvas& Canvas, const plat::TRect& ClipRect, int32_t BX, int32_t BodyY) {
  const int64_t st = Document ? Document->ScrollTop : 0;
  const int32_t p2 = 2 * CellPadding, inset = CellPadding + CellSpacing;
  std::vector<plat::TRect> holes;
  int64_t rowY = BodyY;
  for (const auto& rowPtr : Rows) {
    TCellList& row = *rowPtr;
    const int64_t screenY = rowY - st;
    if (screenY >= ClipRect.bottom) break;  // and every row below
    // SpannedHeight lets a row whose own height ends above the clip still draw a cell that spans
    // down into it.
    if (screenY + row.SpannedHeight >= ClipRect.top) {
      int64_t cx = BX;
      for (int c = 0; c < row.Count() && c < ColumnCount; ++c) {
        TCellObj& obj = *row.Items(c);
        // A cell with no sections gets no background, frame or hole, yet the x position still
        // advances past its column.
        if (obj.Cell->Count() > 0) {
          // The box starts after the spacing because each ColumnWidths entry holds the spacing to
          // its left.
          const plat::TRect box = plat::Rect(ClampCoord(cx + CellSpacing), ClampCoord(screenY + CellSpacing),
                                             ClampCoord(cx + obj.SpanWidth), ClampCoord(screenY + obj.SpanHeight));
          if (obj.Cell->HasBgColor) {
            TKeptPenAndBrush kept(Canvas);
            Canvas.Brush().SetStyle(plat::bsSolid);
            Canvas.Brush().SetColor(obj.Cell->BgColor | plat::clPaletteRelative);
            Canvas.FillRect(box);
          }
          // Content width is the span less the spacing and the padding on both sides;
          // ContentOffset moves the content down within the cell.
          obj.Cell->Draw(Canvas, ClipRect, ClampPixels(int64_t(obj.SpanWidth) - CellSpacing - p2),
                         ClampCoord(cx + inset), ClampToDocY(rowY + inset + obj.ContentOffset));
          if (HasBorder) {
            TKeptPenAndBrush kept(Canvas);
            DrawBorder3D(Document ? Document->BackgroundColor : plat::clWindow, Canvas, box.left - 1, box.top - 1,
                         box.right, box.bottom, false);
          }
          // The boxes, widened by the one-pixel frame when there is a border, are cut out of the
          // border-colour fill so only the spacing is painted.
          if (HasBorderColor)
            holes.push_back(HasBorder ? plat::Rect(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1) : box);
        }
        cx += ColumnWidths[c];
      }
    }
    rowY += row.RowHeight;
  }
  if (HasBorderColor) {
    // The area is the body's width, limited vertically to the clip rectangle (from one pixel above
    // its top) and to the body.
    TOwnedRegion area(plat::CreateRectRgn(
        BX, ClampCoord(std::max<int64_t>(ClipRect.top - 1, BodyY - st)), ClampCoord(int64_t(BX) + BodyWidth),
        ClampCoord(std::min<int64_t>(ClipRect.bottom, BodyY + int64_t(BodyHeight) - st))));
    TOwnedRegion cut(UnionOf(std::move(holes)));
    if (cut.Get()) plat::CombineRgn(area.Get(), area.Get(), cut.Get(), plat::RGN_DIFF);
    TKeptPenAndBrush kept(Canvas);
    Canvas.Brush().SetStyle(plat::bsSolid);
    Canvas.Brush().SetColor(BorderColor | plat::clPaletteRelative);
    plat::FillRgn(Canvas.Handle(), area.Get(), Canvas.Brush().Handle());
  }
  int64_t rowsHeight = 0;
  // The frame is drawn over the rows' summed heights plus one spacing, not over BodyHeight.
  for (const auto& row : Rows) rowsHeight += row->RowHeight;
  if (HasBorder) {
    TKeptPenAndBrush kept(Canvas);
    DrawBorder3D(Document ? Document->BackgroundColor : plat::clWindow, Canvas, BX, ClampCoord(BodyY - st),
                 ClampCoord(int64_t(BX) + BodyWidth - 1), ClampCoord(BodyY + rowsHeight + CellSpacing - st - 1), true);
  }
  return ClampToDocY(int64_t(BodyY) + BodyHeight);
}

int32_t ThtmlTable::DoDraw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, IndentManager& Indents, int32_t X,
                           int32_t Y) {
  const int32_t below = AddY(Y, Height);
  const int64_t st = Document ? Document->ScrollTop : 0;
  // A table wholly above or below the clip draws nothing but still reports where it ends.
  if (int64_t(Y) - st + DrawnHeight < ClipRect.top || int64_t(Y) - st >= ClipRect.bottom) return below;
  const int32_t bx = ClampCoord(int64_t(X) + BodyOffset);
  // DrawLeft is kept for the hit tests, which measure points from where the body was last drawn.
  DrawLeft = bx;
  const int32_t captionX = ClampCoord(int64_t(X) + AlignOffset);
  // The body starts below the caption's floats too, where layout and the
  // hit tests put it.
  int32_t bodyY = Y;
  if (CaptionOnTop) {
    Caption->Cell->Draw(Canvas, ClipRect, OuterWidth, captionX, Y);
    bodyY = AddY(Y, CaptionHeight);
  }
  const int32_t bodyEnd = DrawBody(Canvas, ClipRect, bx, bodyY);
  // A bottom caption starts where DrawBody says the body ends.
  if (!CaptionOnTop) Caption->Cell->Draw(Canvas, ClipRect, OuterWidth, captionX, bodyEnd);
  return below;
}

}  // namespace hv
