#pragma once
// A link of the document: its address and the name of the frame it targets.
// An empty address means no link.
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Object.h"

namespace hv {

class TUrlTarget : public plat::TObject {
 public:
  // A given part replaces the stored one; an absent part is kept.
  void SetLink(std::optional<std::string_view> Url, std::optional<std::string_view> Target);
  void ClearLink();
  bool IsLink() const { return !LinkUrl.empty(); }

  std::string LinkUrl;
  std::string LinkTarget;
};

// Appends the first Length characters of Text and a line break (CR LF) to
// the copy buffer.
void WriteLine(std::string& Buffer, std::string_view Text, int Length);

}  // namespace hv
