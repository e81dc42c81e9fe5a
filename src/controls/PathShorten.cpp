#include "controls/PathShorten.h"

namespace ctl {

namespace {

const std::string kEllipsis = "\\...";

// Inserts like the string routines of the label's text: past the end means at the end.
void InsertAt(std::string& s, size_t index, const std::string& what) {
  s.insert(index < s.size() ? index : s.size(), what);
}

void DropEllipsis(std::string& s) { s.erase(s.size() >= 4 ? s.size() - 4 : 0); }

}  // namespace

std::string ShortenPath(const std::string& path, int width, const TTextWidthFunc& textWidth) {
  // An empty path has nothing to shorten; the walk below would make "\\..." of it.
  if (path.empty() || textWidth(path) <= width) return path;
  // Measure with the ellipsis already in place: its width is part of what has to fit.
  std::string s = path + kEllipsis;
  while (textWidth(s) > width) {
    size_t p1 = s.find('\\');
    if (p1 == std::string::npos) return path;
    s.erase(p1, 1);
    size_t p2 = s.find('\\');
    if (p2 != std::string::npos && p2 + 4 == s.size()) {
      // Only the "\" of the appended "\..." is left: show the drive, "\...", "\" and the last
      // folder, even when that is still too wide.
      DropEllipsis(s);
      InsertAt(s, 2, "\\");
      InsertAt(s, 2, kEllipsis);
      return s;
    }
    if (p2 != std::string::npos && p2 > p1) s.erase(p1, p2 - p1);
  }
  DropEllipsis(s);
  InsertAt(s, 2, kEllipsis);
  return s;
}

}  // namespace ctl
