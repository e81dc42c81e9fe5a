#include "htmlview/view/LinkAnchor.h"

namespace hv {

namespace {
// Places of "#" tried, from the end; a hostile link of many costs no more.
constexpr int kMaxProbes = 32;
}  // namespace

size_t AnchorStart(std::string_view Text, const std::function<bool(std::string_view)>& NamesFile) {
  if (Text.find('#') == std::string_view::npos || NamesFile(Text)) return std::string_view::npos;
  size_t hash = Text.size();
  for (int probes = 0; probes < kMaxProbes && hash > 0; ++probes) {
    hash = Text.rfind('#', hash - 1);
    if (hash == std::string_view::npos) break;
    if (NamesFile(Text.substr(0, hash))) return hash;
  }
  const size_t nameStart = Text.find_last_of("\\/") + 1;  // 0 without a folder
  return Text.find('#', nameStart);
}

}  // namespace hv
