/*
 * Joins each non-empty part of a name other than "." onto the host folder with "/", and rejects a
 * name with any ".." part or NUL.
 */
#include "installer/InsideFolder.h"

namespace inst {

std::string HostPathInside(std::string_view hostFolder, std::string_view name) {
  if (hostFolder.empty() || name.empty()) return {};
  std::string path(hostFolder);
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part == ".." || part.find('\0') != std::string_view::npos) return {};
    if (!part.empty() && part != ".") path.append("/").append(part);
    start = end + 1;
  }
  // If nothing was appended, as for "." or "\\", the name is the folder itself, which gives an
  // empty result.
  return path.size() == hostFolder.size() ? std::string() : path;
}

}  // namespace inst
