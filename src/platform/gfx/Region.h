#pragma once
// Regions: rectangles, ellipses, polygons (winding or alternate filling) and their
// combinations. A region keeps its shapes, not pixels: PtInRegion evaluates them
// arithmetically and filling walks them row by row inside the target only, so huge
// co-ordinates cost nothing. A pixel belongs to an ellipse or a polygon when its
// centre (x + 0.5, y + 0.5) lies inside; rectangles exclude their right and bottom.
#include <memory>
#include <vector>

#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Types.h"

namespace plat {

constexpr int ALTERNATE = 1, WINDING = 2;
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
constexpr int RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
constexpr int ERROR = RGN_ERROR;

HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateRectRgnIndirect(const TRect& R);
HRGN CreateEllipticRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateEllipticRgnIndirect(const TRect& R);
HRGN CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int Width, int Height);
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode);
// Dest := Src1 op Src2 (Src2 unused for RGN_COPY); Dest may be one of the sources.
int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode);
BOOL PtInRegion(HRGN Rgn, int X, int Y);
BOOL RectInRegion(HRGN Rgn, const TRect* R);
int GetRgnBox(HRGN Rgn, TRect* R);
int OffsetRgn(HRGN Rgn, int X, int Y);
BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom);

// The horizontal spans [x0, x1) of row y inside [clipLeft, clipRight), in order.
// Used by filling and clipping; exposed for tests.
void RegionRowSpans(const RegionShape* shape, int y, int clipLeft, int clipRight,
                    std::vector<std::pair<int, int>>& out);

}  // namespace plat
