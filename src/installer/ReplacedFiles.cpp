#include "installer/ReplacedFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/sys/Paths.h"

namespace inst {

namespace fs = std::filesystem;

namespace {

// The holding folder's name; a dot first keeps it out of the way while it exists.
constexpr const char* kHoldingName = ".~Kelvaro_4762";
constexpr int kHoldingTries = 100;

// Something other than a folder lies at path (a file, or a link of any kind).
bool FileLiesAt(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  return FileLiesAt(path) && fs::remove(path, ec);
}

bool Move(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

}  // namespace

void TReplacedFiles::Begin(const std::string& folder) {
  kept_.clear();
  announced_.clear();
  holding_.clear();
  refused_ = false;
  const plat::PathResult host = plat::HostPath(folder);
  hostFolder_ = host ? host.path : std::string();
  while (hostFolder_.size() > 1 && hostFolder_.back() == '/') hostFolder_.pop_back();
}

std::string TReplacedFiles::Exact(const std::string& name) const {
  if (hostFolder_.empty() || name.empty()) return {};
  // A library that keeps folders reports them with "\"; no part may climb.
  std::string path = hostFolder_;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == ".." || part.find('\0') != std::string::npos) return {};
    if (!part.empty() && part != ".") path += "/" + part;
    start = end + 1;
  }
  return path == hostFolder_ ? std::string() : path;
}

bool TReplacedFiles::MakeHoldingFolder() {
  if (!holding_.empty()) return true;
  for (int n = 1; n <= kHoldingTries; ++n) {
    std::string candidate = hostFolder_ + "/" + kHoldingName;
    if (n > 1) candidate.append(".").append(std::to_string(n));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      holding_ = candidate;
      return true;
    }
    if (ec) return false;  // the folder cannot be written at all
  }
  return false;
}

void TReplacedFiles::DropHoldingFolder() {
  if (holding_.empty()) return;
  std::error_code ec;
  fs::remove(holding_, ec);  // only when empty: a copy that could not return stays
  holding_.clear();
}

bool TReplacedFiles::BeforeWrite(const std::string& name) {
  // Without a target on the host there is no file of the user's to protect.
  if (hostFolder_.empty()) return true;
  const std::string original = Exact(name);
  if (original.empty()) {
    refused_ = true;
    return false;
  }
  // A name announced again lies there from this installation.
  if (!announced_.insert(original).second) return true;
  if (!FileLiesAt(original)) return true;
  const std::string copy = MakeHoldingFolder() ? holding_ + "/" + std::to_string(kept_.size() + 1) : "";
  if (copy.empty() || !Move(original, copy)) {
    announced_.erase(original);
    refused_ = true;
    return false;
  }
  kept_.push_back({original, copy});
  return true;
}

void TReplacedFiles::RemoveWritten(const std::string& name) {
  const std::string path = Exact(name);
  if (!path.empty() && announced_.count(path)) RemoveFile(path);
}

void TReplacedFiles::PutBack() {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (!FileLiesAt(it->copy)) continue;
    RemoveFile(it->original);
    Move(it->copy, it->original);
  }
  kept_.clear();
  announced_.clear();
  DropHoldingFolder();
}

void TReplacedFiles::Discard() {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (!FileLiesAt(it->copy)) continue;
    if (FileLiesAt(it->original))
      RemoveFile(it->copy);
    else
      Move(it->copy, it->original);
  }
  kept_.clear();
  announced_.clear();
  DropHoldingFolder();
}

}  // namespace inst
