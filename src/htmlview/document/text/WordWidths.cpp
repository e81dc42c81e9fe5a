#include "htmlview/document/text/WordWidths.h"

#include <cstring>

namespace hv {

// The buffers a table is built in before it moves into its block. Each
// thread keeps them for its next section, so measuring a document's
// sections allocates one block each and nothing per word.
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
  pieces_.clear();
}

void TWordWidths::TBuilder::Finish() {
  const size_t runs = runs_.size(), pieces = pieces_.size();
  runs_.push_back({INT32_MAX, int32_t(pieces), 0});
  pieces_.push_back({textLength_, 0});
  const size_t runBytes = runs_.size() * sizeof(TRunRecord), pieceBytes = pieces_.size() * sizeof(TPiece);
  auto block = std::make_unique_for_overwrite<std::byte[]>(kRunsAt + runBytes + pieceBytes);
  const THead head{int32_t(runs), int32_t(pieces)};
  std::memcpy(block.get(), &head, sizeof head);
  std::memcpy(block.get() + kRunsAt, runs_.data(), runBytes);
  std::memcpy(block.get() + kRunsAt + runBytes, pieces_.data(), pieceBytes);
  into_.block_ = std::move(block);
  if (pieces_.capacity() > kKeptScratchPieces) {
    std::vector<TPiece>().swap(pieces_);
    std::vector<TRunRecord>().swap(runs_);
  }
}

}  // namespace hv
