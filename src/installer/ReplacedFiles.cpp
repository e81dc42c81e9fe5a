#include "installer/ReplacedFiles.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>

#include "installer/InsideFolder.h"
#include "platform/sys/Paths.h"

namespace inst {

namespace fs = std::filesystem;

namespace {

// The holding folder's name begins so; a dot first keeps it out of the way
// while it exists. What follows is new in every installation.
constexpr const char* kHoldingPrefix = ".~Kelvaro_4762-";
constexpr int kHoldingTries = 100;

// Something other than a folder lies at path: a file, or a link of any kind
// (a link is moved or deleted itself, never what it points to).
bool NonFolderAt(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

// A name for the holding folder that no earlier installation and no archive
// entry has taken: the process and a random number.
std::string HoldingCandidate() {
  static std::mt19937_64 random(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()) << 32);
  char name[64];
  std::snprintf(name, sizeof name, "%s%d-%016llx", kHoldingPrefix, static_cast<int>(::getpid()),
                static_cast<unsigned long long>(random()));
  return name;
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  return NonFolderAt(path) && fs::remove(path, ec);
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

std::string TReplacedFiles::HostPathOf(const std::string& name) const {
  return HostPathInside(hostFolder_, name);
}

bool TReplacedFiles::MakeHoldingFolder() {
  if (!holding_.empty()) return true;
  for (int n = 0; n < kHoldingTries; ++n) {
    const std::string candidate = hostFolder_ + "/" + HoldingCandidate();
    // Made here or not at all: whatever lies there already is someone else's.
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      holding_ = candidate;
      return true;
    }
    if (ec && ec != std::errc::file_exists) return false;  // the folder cannot be written at all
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
  const std::string original = HostPathOf(name);
  if (original.empty()) {
    refused_ = true;
    return false;
  }
  // A name announced again lies there from this installation.
  if (!announced_.insert(original).second) return true;
  if (!NonFolderAt(original)) return true;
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
  const std::string path = HostPathOf(name);
  if (!path.empty() && announced_.count(path)) RemoveFile(path);
}

void TReplacedFiles::PutBack() {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (!NonFolderAt(it->copy)) continue;
    RemoveFile(it->original);
    Move(it->copy, it->original);
  }
  kept_.clear();
  announced_.clear();
  DropHoldingFolder();
}

void TReplacedFiles::DropOrReturnCopies() {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (!NonFolderAt(it->copy)) continue;
    if (NonFolderAt(it->original))
      RemoveFile(it->copy);
    else
      Move(it->copy, it->original);
  }
  kept_.clear();
  announced_.clear();
  DropHoldingFolder();
}

}  // namespace inst
