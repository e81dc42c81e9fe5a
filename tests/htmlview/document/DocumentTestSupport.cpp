/*
 * Reports a link hit only when the test section has a link, and names the hit as that link, "#"
 * and the queried Y.
 */
#include "DocumentTestSupport.h"

#include "htmlview/document/UrlTarget.h"

namespace hv::test {

bool TTestSection::DoGetLinkAt(plat::TCanvas&, int32_t, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                               TFormControlObj*&) {
  if (link.empty()) return false;
  UrlTarget = std::make_unique<TUrlTarget>();
  UrlTarget->SetLink(link + "#" + std::to_string(Y), std::nullopt);
  return true;
}

}  // namespace hv::test
