#pragma once
// Shortening of a path for display: folders after the drive give way to "\..." until the
// rest fits the width.
#include <functional>
#include <string>

namespace ctl {

using TTextWidthFunc = std::function<int(const std::string&)>;

// The text to show for the path within width pixels, with textWidth measuring a text.
std::string ShortenPath(const std::string& path, int width, const TTextWidthFunc& textWidth);

}  // namespace ctl
