#include "installer/ReplacedFiles.h"

#include <set>

#include "platform/sys/Ansi.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"

namespace inst {

namespace {

// A file of exactly this name exists. The library writes by the exact name, so
// a file that only differs in case is written beside, not replaced.
bool FileExistsExactly(const std::string& path) {
  if (!plat::FileExists(path)) return false;
  const plat::PathResult host = plat::HostPath(path);
  if (!host) return false;
  const plat::PathResult back = plat::WindowsPath(host.path);
  return back && plat::ExtractFileName(back.path) == plat::ExtractFileName(path);
}

bool Taken(const std::string& path) { return plat::FileExists(path) || plat::DirectoryExists(path); }

}  // namespace

std::string FlatEntryName(const std::string& stored) {
  const std::size_t cut = stored.find_last_of("/\\:");
  std::string base = cut == std::string::npos ? stored : stored.substr(cut + 1);
  if (base == "." || base == "..") base.clear();
  return base;
}

void TReplacedFiles::SetAside(const std::string& folder, const std::vector<std::string>& entryNames) {
  std::set<std::string> names;  // upper case: a copy must not take an entry's name
  for (const std::string& e : entryNames) {
    const std::string n = FlatEntryName(e);
    if (!n.empty()) names.insert(plat::AnsiUpperCase(n));
  }
  std::set<std::string> done;
  for (const std::string& e : entryNames) {
    const std::string name = FlatEntryName(e);
    if (name.empty() || !done.insert(name).second) continue;
    const std::string original = folder + name;
    if (!FileExistsExactly(original)) continue;
    std::string copy;
    for (int n = 1; n < 1000; ++n) {
      const std::string candidate = original + ".~" + std::to_string(n);
      if (!Taken(candidate) && !names.count(plat::AnsiUpperCase(name + ".~" + std::to_string(n)))) {
        copy = candidate;
        break;
      }
    }
    // A file that cannot be set aside is replaced, as it always was.
    if (copy.empty() || !plat::RenameFile(original, copy)) continue;
    kept_.push_back({original, copy});
  }
}

void TReplacedFiles::PutBack() {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (!plat::FileExists(it->copy)) continue;
    if (FileExistsExactly(it->original)) plat::DeleteFile(it->original);
    plat::RenameFile(it->copy, it->original);
  }
  kept_.clear();
}

void TReplacedFiles::Discard() {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (!plat::FileExists(it->copy)) continue;
    if (FileExistsExactly(it->original))
      plat::DeleteFile(it->copy);
    else
      plat::RenameFile(it->copy, it->original);
  }
  kept_.clear();
}

}  // namespace inst
