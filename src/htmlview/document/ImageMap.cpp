/*
 * Turns AREA tags into the regions of an image map and finds the link under a point.
 * ReadAreaCoords splits the COORDS text into integers. MakeRegion builds a rectangle, circle or
 * polygon region from them, and AppendMapArea stores that region with the area's address and
 * target, dropping areas without a usable shape. AreaLinkAt tests the areas in the order they were
 * added, so where areas overlap, the earlier one decides.
 */
#include "htmlview/document/ImageMap.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/UrlTarget.h"
#include "htmlview/reader/Attributes.h"
#include "platform/gfx/Region.h"
#include "platform/sys/Ansi.h"

namespace hv {

namespace {

constexpr size_t kMaxCoords = 201;
constexpr size_t kMaxTokenLength = 20;
constexpr size_t kMaxRestLength = 255;

enum class TAreaShape { Rect, Circle, Poly };

// A decimal integer after optional blanks and a sign; anything else, or a
// value beyond 32 bits, counts 0.
int ToIntDefault0(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // An empty string, only blanks, or a lone sign counts 0.
  if (i == s.size()) return 0;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    // Trailing blanks would make the value 0; ReadAreaCoords strips them before calling.
    if (s[i] < '0' || s[i] > '9') return 0;
    v = v * 10 + (s[i] - '0');
    // The limit allows INT32_MAX + 1 so that "-2147483648" parses. Example: "2147483648" reaches
    // 2147483648, passes this test, and is refused as 0 at the end.
    if (v > int64_t(INT32_MAX) + 1) return 0;
  }
  v = negative ? -v : v;
  return v > INT32_MAX ? 0 : int(v);
}

TAreaShape ShapeOf(std::string_view value) {
  // Only the first four letters matter, so "circle" and "polygon" match too. Any other shape, or
  // none, is a rectangle.
  const std::string head = plat::AnsiLowerCase(value.substr(0, 4));
  return head == "circ" ? TAreaShape::Circle : head == "poly" ? TAreaShape::Poly : TAreaShape::Rect;
}

TRegionHandle MakeRegion(TAreaShape shape, const std::vector<int>& raw) {
  // Document numbers are brought into pixel range before the +1 and the
  // radius arithmetic below.
  std::vector<int> c(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) c[i] = ClampCoord(raw[i]);
  switch (shape) {
    case TAreaShape::Rect:
      if (c.size() < 4) return nullptr;
      // The +1 makes the given right and bottom corner part of the area, because a rectangle
      // region leaves out its far edges.
      return TRegionHandle(plat::CreateRectRgn(c[0], c[1], c[2] + 1, c[3] + 1));
    case TAreaShape::Circle:
      if (c.size() < 3) return nullptr;
      // Example: coords 50,50,10 give the box from 40,40 to 61,61.
      return TRegionHandle(plat::CreateEllipticRgn(c[0] - c[2], c[1] - c[2], c[0] + c[2] + 1, c[1] + c[2] + 1));
    case TAreaShape::Poly: {
      // At least three points are needed, and an odd last number is dropped by the halving.
      if (c.size() < 6) return nullptr;
      std::vector<plat::TPoint> points(c.size() / 2);
      for (size_t i = 0; i < points.size(); ++i) points[i] = plat::Point(c[2 * i], c[2 * i + 1]);
      return TRegionHandle(plat::CreatePolygonRgn(points.data(), int(points.size()), plat::WINDING));
    }
  }
  return nullptr;
}

}  // namespace

void TRegionDeleter::operator()(plat::GdiRegion* Region) const { plat::DeleteObject(Region); }

std::vector<int> ReadAreaCoords(const std::string& Text) {
  std::vector<int> coords;
  std::string rest = Text;
  // Example: "10, 20,,30" yields 10 and 20, then stops at the empty third entry. "1,x,3" yields 1,
  // 0 and 3.
  while (coords.size() < kMaxCoords) {
    size_t comma = rest.find(',');
    // Each token is cut to 20 characters, and the text after it to 255, so a very long list is
    // read only in part.
    std::string token = rest.substr(0, std::min(comma, kMaxTokenLength));
    while (!token.empty() && token.back() == ' ') token.pop_back();
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1, kMaxRestLength);
    if (token.empty()) break;
    coords.push_back(ToIntDefault0(token));
  }
  return coords;
}

void TMapItem::AppendMapArea(const TAttributeList& Attributes) {
  std::string href, target;
  TAreaShape shape = TAreaShape::Rect;
  std::vector<int> coords;
  for (int i = 0; i < Attributes.Count(); ++i) {
    const TAttribute& a = *Attributes.Items(i);
    switch (a.Symbol) {
      case attrHREF: href = a.Text; break;
      // Attributes apply in order: a NOHREF after HREF clears it, and an HREF after NOHREF sets it
      // again. A later COORDS replaces the earlier one.
      case attrNOHREF: href.clear(); break;
      case attrTARGET: target = a.Text; break;
      case attrSHAPE: shape = ShapeOf(a.Text); break;
      case attrCOORDS: coords = ReadAreaCoords(a.Text); break;
      default: break;
    }
  }
  TRegionHandle region = MakeRegion(shape, coords);
  if (!region) return;
  areas_.push_back(TMapArea{std::move(href), std::move(target), std::move(region)});
}

bool TMapItem::AreaLinkAt(int X, int Y, std::unique_ptr<TUrlTarget>& Link) const {
  for (const TMapArea& area : areas_) {
    if (!plat::PtInRegion(area.Region.get(), X, Y)) continue;
    // An area without a link that holds the point ends the search with no link, hiding any areas
    // after it.
    if (area.Href.empty()) return false;
    Link = std::make_unique<TUrlTarget>();
    Link->SetLink(area.Href, area.Target);
    return true;
  }
  return false;
}

}  // namespace hv
