#pragma once
// A client-side image map: a named list of areas, each a region of the
// picture with a link address and a target. The first area that holds a
// point decides which link the point has.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Object.h"

namespace hv {

class TAttributeList;
class TUrlTarget;

struct TRegionDeleter {
  void operator()(plat::GdiRegion* Region) const;
};
using TRegionHandle = std::unique_ptr<plat::GdiRegion, TRegionDeleter>;

struct TMapArea {
  std::string Href;  // empty: the area has no link
  std::string Target;
  TRegionHandle Region;
};

class TMapItem : public plat::TObject {
 public:
  // Adds an area when the attributes describe a shape with enough
  // co-ordinates; anything else is skipped.
  void AppendMapArea(const TAttributeList& Attributes);
  // The link of the first area that holds the point (relative to the
  // picture's top-left), as a fresh object; false for none or no link.
  bool AreaLinkAt(int X, int Y, std::unique_ptr<TUrlTarget>& Link) const;

  int AreaCount() const { return static_cast<int>(areas_.size()); }
  const TMapArea& Area(int i) const { return areas_.at(size_t(i)); }

  std::string MapKey;  // NAME, upper-cased by the builder

 private:
  std::vector<TMapArea> areas_;
};

// The co-ordinate list of an area as it is read: at most 201 numbers, the
// list ending at the first empty entry. Exposed for tests.
std::vector<int> ReadAreaCoords(const std::string& Text);

}  // namespace hv
