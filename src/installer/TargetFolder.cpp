/*
 * Turns a typed path into a drive-rooted folder ending in a backslash: it splits on either
 * separator, trims each part, resolves "..", and strips trailing dots and blanks.
 */
#include "installer/TargetFolder.h"

#include <vector>

#include "platform/sys/Ansi.h"

namespace inst {

namespace {

// A name as Windows stores it: without blanks around it and without dots or
// blanks at its end, so that a name of dots alone is no name.
std::string StoredName(std::string_view name) {
  std::string s = plat::Trim(name);
  while (!s.empty() && (s.back() == '.' || static_cast<unsigned char>(s.back()) <= ' ')) s.pop_back();
  return s;
}

bool IsDrive(std::string_view s) {
  const unsigned char letter = s.empty() ? 0 : static_cast<unsigned char>(s[0]);
  return s.size() == 2 && s[1] == ':' && ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'));
}

}  // namespace

bool HasDrive(std::string_view path) { return path.size() >= 3 && IsDrive(path.substr(0, 2)) && path[2] == '\\'; }

std::string TargetFolderOf(std::string_view typed) {
  // Only the text before the first separator is tested as the drive, after trimming, so " c:
  // \Spiele" still counts.
  const std::size_t cut = typed.find_first_of("\\/");
  const std::string drive = plat::Trim(typed.substr(0, cut));
  if (!IsDrive(drive)) {
    std::string s(typed);
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
  }
  std::vector<std::string> names;
  std::size_t start = cut == std::string_view::npos ? typed.size() : cut + 1;
  while (start < typed.size()) {
    std::size_t end = typed.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = typed.size();
    const std::string part = plat::Trim(typed.substr(start, end - start));
    start = end + 1;
    // A ".." at the top level is ignored, so "C:\..\A" gives "C:\A\".
    if (part == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    const std::string name = StoredName(part);
    if (!name.empty()) names.push_back(name);
  }
  // The drive letter is uppercased, so "c:/spiele" gives "C:\spiele\".
  std::string folder = std::string(1, plat::AnsiUpperChar(drive[0])) + ":\\";
  for (const std::string& name : names) folder += name + '\\';
  return folder;
}

}  // namespace inst
