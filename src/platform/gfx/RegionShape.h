#pragma once
// Implementation detail of regions: an immutable tree of shapes shared between
// region handles and clip states.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Types.h"

namespace plat {

// One horizontal run [x0, x1) of a row.
struct RegionSpan {
  int x0, x1;
};
// Rows [top, bottom) that share the spans [first, last) of the shape's span list.
struct RegionBand {
  int top, bottom;
  uint32_t first, last;
};

struct RegionShape {
  // Bands: y-x banded rectangles, the form every shape of a size that can be
  // walked takes when it is made; the others stay a tree, evaluated row by row.
  enum Kind { Rect, Round, Polygon, Combine, Offset, Bands };
  Kind kind = Rect;
  TRect box;  // bounding box, never smaller than the shape
  // Rect and Round (an ellipse is a round rectangle whose corners span it all).
  int64_t l = 0, t = 0, r = 0, b = 0;
  double rx = 0, ry = 0;
  // Polygon edges (x1, y1, x2, y2) and the filling rule.
  std::vector<double> edges;
  int fillMode = 1;
  // Combine: a op b; Offset: a moved by (dx, dy).
  int op = 0;
  std::shared_ptr<const RegionShape> a, b2;
  int64_t dx = 0, dy = 0;
  // Bands: in order of rows, none empty, no two touching with the same spans;
  // the spans of a band sorted, apart and not touching. box is exact.
  std::vector<RegionBand> bands;
  std::vector<RegionSpan> spans;
  // Any other kind: its bands, made on first use as a clip, a fill or an operand
  // (null when too large to walk). A region that is only hit-tested never pays for
  // them, so a document's image-map areas cost what their numbers say.
  mutable bool bandedKnown = false;
  mutable std::shared_ptr<const RegionShape> banded;
  // The exact extent, found on first use.
  mutable bool tightKnown = false;
  mutable TRect tight;
  mutable int rectState = 0;  // 0 unknown, 1 a plain rectangle, 2 not
};

using ShapePtr = std::shared_ptr<const RegionShape>;

ShapePtr MakeRectShape(int64_t l, int64_t t, int64_t r, int64_t b);
ShapePtr CombineShapes(const ShapePtr& a, const ShapePtr& b, int mode);
ShapePtr OffsetShape(const ShapePtr& a, int64_t dx, int64_t dy);
// The smallest rectangle around the shape (exact for shapes of modest size).
TRect ShapeBox(const RegionShape* s);
bool ShapeContains(const RegionShape* s, int x, int y);
// True when the shape covers exactly its box (found once, then remembered).
bool ShapeIsRect(const RegionShape* s);
// s as bands (s itself for a rectangle or bands), made once; null when s is too large.
const RegionShape* Banded(const RegionShape* s);

}  // namespace plat

namespace plat {
ShapePtr MakeEllipseShape(int64_t l, int64_t t, int64_t r, int64_t b);
ShapePtr MakeRoundRectShape(int64_t l, int64_t t, int64_t r, int64_t b, double ew, double eh);
ShapePtr MakePolygonShape(const TPoint* pts, int n, int fillMode);
}  // namespace plat
