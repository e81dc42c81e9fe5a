/*
 * Sums written bytes from the unzip events: FileBegins closes the previous file, Step advances the
 * current one by UnzStepBytes up to its size, and BatchEnds closes the last.
 */
#include "installer/OverallProgress.h"

#include <algorithm>

#include "unzproto/UnzCallbackDecl.h"

namespace inst {

namespace {

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

}  // namespace

void TOverallProgress::Begin(std::uint64_t total) {
  *this = TOverallProgress{};
  total_ = total;
}

void TOverallProgress::FileBegins(std::uint64_t size) {
  BatchEnds();
  current_ = size;
}

void TOverallProgress::Step() { currentDone_ = std::min(current_, SaturatingAdd(currentDone_, UnzStepBytes)); }

void TOverallProgress::BatchEnds() {
  finished_ = SaturatingAdd(finished_, current_);
  current_ = currentDone_ = 0;
}

std::uint64_t TOverallProgress::Done() const { return std::min(total_, SaturatingAdd(finished_, currentDone_)); }

std::optional<int> TOverallProgress::Percent() const {
  if (total_ == 0) return std::nullopt;
  // The 128-bit product cannot overflow: Done 50 of a total of 200 gives 5000 / 200 = 25.
  return static_cast<int>(static_cast<unsigned __int128>(Done()) * 100 / total_);
}

}  // namespace inst
