/*
 * Sets and clears the address and target of a link, and appends text lines to the buffer that
 * collects a copy of the selection.
 */
#include "htmlview/document/UrlTarget.h"

#include <algorithm>

namespace hv {

void TUrlTarget::SetLink(std::optional<std::string_view> Url, std::optional<std::string_view> Target) {
  if (Url) LinkUrl.assign(*Url);
  if (Target) LinkTarget.assign(*Target);
}

void TUrlTarget::ClearLink() {
  LinkUrl.clear();
  LinkTarget.clear();
}

void WriteLine(std::string& Buffer, std::string_view Text, int Length) {
  // A negative Length appends no text, and a Length past the end stops at the text's end: Length
  // 10 on "abc" appends "abc" and then CR LF.
  size_t n = std::min<size_t>(Text.size(), size_t(std::max(Length, 0)));
  Buffer.append(Text.substr(0, n));
  Buffer.append("\r\n");
}

}  // namespace hv
