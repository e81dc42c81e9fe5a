#pragma once
// Which link a mouse position over an inline image's picture has: the area
// under it when the image names one of the document's maps, otherwise the
// link of the text the image stands in, with the position appended for a
// server-side map.
#include <memory>
#include <string>

namespace hv {

class TMapItem;
class TSectionList;
class TUrlTarget;

// The first map of the document whose key equals MapRef exactly, or nil.
TMapItem* FindMap(const TSectionList& Document, const std::string& MapRef);

// IX, IY are relative to the picture's top-left. A link found is a fresh
// object; false when the position has no link.
bool ImageHitLink(const TSectionList& Document, bool HasMapRef, const std::string& MapRef, bool ServerMap,
                  const TUrlTarget& RunLink, int IX, int IY, std::unique_ptr<TUrlTarget>& Link);

}  // namespace hv
