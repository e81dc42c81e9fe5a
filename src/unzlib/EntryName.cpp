/*
 * Maps a stored entry name to a folder path and a file name, either flat or keeping its folders,
 * and refuses names that could leave the current folder.
 */
#include "unzlib/EntryName.h"

namespace unz {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

NameKind MapFlat(std::string_view stored, TargetName& out) {
  // The drive colon cuts too: "c:evil" gives "evil", and "c:" leaves nothing, which is Unsafe.
  const std::size_t cut = stored.find_last_of("/\\:");
  const std::string_view base = cut == std::string_view::npos ? stored : stored.substr(cut + 1);
  if (base.empty()) {
    // "dir/" is a folder entry and simply has nothing to write when flat.
    return !stored.empty() && IsSeparator(stored.back()) ? NameKind::Folder : NameKind::Unsafe;
  }
  if (base == "." || base == "..") return NameKind::Unsafe;
  out.file = std::string(base);
  out.reported = out.file;
  return NameKind::File;
}

NameKind MapWithFolders(std::string_view stored, TargetName& out) {
  if (stored.empty() || IsSeparator(stored.front())) return NameKind::Unsafe;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The loop runs once past the last separator, so "a//./b/" yields the parts a and b, and the
  // empty and "." parts are dropped.
  while (start <= stored.size()) {
    std::size_t end = start;
    while (end < stored.size() && !IsSeparator(stored[end])) ++end;
    const std::string_view part = stored.substr(start, end - start);
    if (part == "..") return NameKind::Unsafe;
    if (part.find(':') != std::string_view::npos) return NameKind::Unsafe;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  // stored is not empty here, so back() is defined; "./" keeps no part and is a Folder with no
  // folders to make.
  const bool folderEntry = IsSeparator(stored.back());
  if (parts.empty()) return folderEntry ? NameKind::Folder : NameKind::Unsafe;
  for (const std::string& p : parts) {
    if (!out.reported.empty()) out.reported += '\\';
    out.reported += p;
  }
  if (folderEntry) {
    out.folders = std::move(parts);
    return NameKind::Folder;
  }
  out.file = std::move(parts.back());
  parts.pop_back();
  out.folders = std::move(parts);
  return NameKind::File;
}

}  // namespace

NameKind MapEntryName(std::string_view stored, bool keepFolders, TargetName& out) {
  out = TargetName{};
  // A NUL inside the stored name would silently shorten it at the system call.
  if (stored.find('\0') != std::string_view::npos) return NameKind::Unsafe;
  return keepFolders ? MapWithFolders(stored, out) : MapFlat(stored, out);
}

}  // namespace unz
