#include "installer/InsideFolder.h"

#include <string>

#include "platform/sys/Ansi.h"
#include "platform/sys/Paths.h"

namespace inst {

bool ResolvesInside(std::string_view folder, std::string_view path) {
  if (folder.empty() || path.empty()) return false;
  const std::string base = plat::AnsiUpperCase(plat::IncludeTrailingBackslash(plat::ExpandFileName(folder)));
  const std::string full = plat::AnsiUpperCase(plat::ExpandFileName(path));
  return full.size() > base.size() && full.compare(0, base.size(), base) == 0;
}

}  // namespace inst
