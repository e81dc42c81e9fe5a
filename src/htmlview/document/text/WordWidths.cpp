#include "htmlview/document/text/WordWidths.h"

#include <algorithm>
#include <cstring>

namespace hv {

// The buffers a table is built in before it moves into its block. Each
// thread keeps them for its next section, so measuring a document's
// sections allocates one block each and nothing per word. The pieces'
// buffer is all room (its size is its capacity), so that a piece is
// written without asking the vector.
struct TWordWidths::TScratch {
  std::vector<TRunRecord> Runs;
  std::vector<TPiece> Pieces;
};

namespace {
// Room kept between sections; a larger buffer goes after use.
constexpr size_t kKeptScratchPieces = size_t(1) << 16;
}  // namespace

TWordWidths::TScratch& TWordWidths::Scratch() {
  thread_local TScratch scratch;
  return scratch;
}

TWordWidths::TBuilder::TBuilder(TWordWidths& Into, int32_t TextLength)
    : into_(Into), runs_(Scratch().Runs), pieces_(Scratch().Pieces), textLength_(TextLength) {
  runs_.clear();
  first_ = next_ = pieces_.data();
  end_ = first_ + pieces_.size();
}

void TWordWidths::TBuilder::Grow() {
  const size_t used = size_t(next_ - first_);
  pieces_.resize(std::max<size_t>(64, pieces_.size() * 2));
  first_ = pieces_.data();
  next_ = first_ + used;
  end_ = first_ + pieces_.size();
}

void TWordWidths::TBuilder::Finish() {
  AddPiece(textLength_, 0);  // where the last piece ends
  const size_t runs = runs_.size(), pieces = size_t(next_ - first_);
  runs_.push_back({INT32_MAX, int32_t(pieces - 1), 0});
  const size_t runBytes = runs_.size() * sizeof(TRunRecord), pieceBytes = pieces * sizeof(TPiece);
  auto block = std::make_unique_for_overwrite<std::byte[]>(kRunsAt + runBytes + pieceBytes);
  const THead head{int32_t(runs), int32_t(pieces - 1), kUnknown, kUnknown};
  std::memcpy(block.get(), &head, sizeof head);
  std::memcpy(block.get() + kRunsAt, runs_.data(), runBytes);
  std::memcpy(block.get() + kRunsAt + runBytes, first_, pieceBytes);
  into_.block_ = std::move(block);
  if (pieces_.size() > kKeptScratchPieces) {
    std::vector<TPiece>().swap(pieces_);
    std::vector<TRunRecord>().swap(runs_);
  }
}

}  // namespace hv
