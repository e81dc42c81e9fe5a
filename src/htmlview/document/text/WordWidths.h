#pragma once
// The measured widths of a text section's words, kept with its text. The
// text is cut into pieces (a word with the blanks after it, within one font
// run; each object on its own) and each piece's width is measured once in
// its run's font. A layout at any width then adds whole pieces up and looks
// at single characters only inside the one piece where a line fills up, so a
// new width measures nothing again. A run whose font was measured anew since
// (its metrics stamp differs) has its pieces measured again on first use.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace hv {

class TWordWidths {
 public:
  struct TPiece {
    int32_t Start;  // first character; the piece ends where the next one starts
    int32_t Width;  // its characters' advances in its run's font; 0 for an object
  };

  bool Measured() const { return measured_; }
  // The text or its runs changed: everything is measured again on next use.
  void Forget() {
    pieces_.clear();
    runFirst_.clear();
    runStarts_.clear();
    runStamps_.clear();
    measured_ = false;
  }

  // Building, run by run in text order: StartRun, then AddPiece for each piece of the run.
  void Begin(int Runs, int32_t TextLength) {
    Forget();
    runFirst_.reserve(size_t(Runs) + 1);
    runStarts_.reserve(size_t(Runs) + 1);
    runStamps_.reserve(size_t(Runs));
    textLength_ = TextLength;
  }
  void StartRun(int32_t Start, uint64_t Stamp) {
    runFirst_.push_back(int32_t(pieces_.size()));
    runStarts_.push_back(Start);
    runStamps_.push_back(Stamp);
  }
  void AddPiece(int32_t Start, int32_t Width) { pieces_.push_back({Start, Width}); }
  void End() {
    runFirst_.push_back(int32_t(pieces_.size()));
    runStarts_.push_back(INT32_MAX);
    // A long text keeps its table for good: no spare room behind it.
    if (pieces_.capacity() > pieces_.size() + pieces_.size() / 8) pieces_.shrink_to_fit();
    measured_ = true;
  }

  // Where run Run starts (as its StartIndex says); INT32_MAX past the last run.
  int32_t RunStart(int Run) const { return runStarts_[size_t(Run)]; }
  // The run holding P: the last one starting at or before it, the first for P before all.
  int RunAt(int32_t P) const {
    const auto after = std::upper_bound(runStarts_.begin(), runStarts_.end() - 1, P);
    return std::max(0, int(after - runStarts_.begin()) - 1);
  }
  uint64_t RunStamp(int Run) const { return runStamps_[size_t(Run)]; }
  void SetRunStamp(int Run, uint64_t Stamp) { runStamps_[size_t(Run)] = Stamp; }
  // The pieces of run Run: indexes First..Last-1.
  int FirstPiece(int Run) const { return runFirst_[size_t(Run)]; }
  int EndPiece(int Run) const { return runFirst_[size_t(Run) + 1]; }
  TPiece& Piece(int Index) { return pieces_[size_t(Index)]; }
  const TPiece& Piece(int Index) const { return pieces_[size_t(Index)]; }
  int32_t PieceEnd(int Index) const {
    return size_t(Index) + 1 < pieces_.size() ? pieces_[size_t(Index) + 1].Start : textLength_;
  }
  // The piece of run Run that holds P (P inside the run), found by halving.
  int PieceAt(int Run, int32_t P) const {
    const auto first = pieces_.begin() + FirstPiece(Run), last = pieces_.begin() + EndPiece(Run);
    const auto after = std::upper_bound(first, last, P, [](int32_t V, const TPiece& Piece) { return V < Piece.Start; });
    return int(after - pieces_.begin()) - 1;
  }

 private:
  std::vector<TPiece> pieces_;
  std::vector<int32_t> runFirst_;    // per run its first piece, and the end of the last
  std::vector<int32_t> runStarts_;   // per run its start, and INT32_MAX behind the last
  std::vector<uint64_t> runStamps_;  // per run the metrics its pieces were measured with
  int32_t textLength_ = 0;
  bool measured_ = false;
};

}  // namespace hv
