#include "htmlview/document/ImageLink.h"

#include "htmlview/document/ImageMap.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/UrlTarget.h"

namespace hv {

TMapItem* FindMap(const TSectionList& Document, const std::string& MapRef) {
  for (int i = 0; i < Document.Maps.Count(); ++i) {
    auto* map = dynamic_cast<TMapItem*>(Document.Maps.Items(i));
    if (map && map->MapKey == MapRef) return map;
  }
  return nullptr;
}

bool ImageHitLink(const TSectionList& Document, bool HasMapRef, const std::string& MapRef, bool ServerMap,
                  const TUrlTarget& RunLink, int IX, int IY, std::unique_ptr<TUrlTarget>& Link) {
  // The map is looked up at the time of the hit, so it may stand anywhere
  // in the document, before or after the image.
  if (HasMapRef)
    if (const TMapItem* map = FindMap(Document, MapRef)) return map->AreaLinkAt(IX, IY, Link);
  if (!RunLink.IsLink()) return false;
  Link = std::make_unique<TUrlTarget>();
  Link->SetLink(RunLink.LinkUrl, RunLink.LinkTarget);
  if (ServerMap) Link->LinkUrl += "?" + std::to_string(IX) + "," + std::to_string(IY);
  return true;
}

}  // namespace hv
