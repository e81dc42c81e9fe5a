#pragma once
// The measured widths of a text section's words, kept with its text. The
// text is cut into pieces (a word with the blanks after it, within one font
// run; each object on its own) and each piece's width is measured once in
// its run's font. A layout at any width then adds whole pieces up and looks
// at single characters only inside the one piece where a line fills up, so a
// new width measures nothing again. A run whose font was measured anew since
// (its metrics stamp differs) has its pieces measured again on first use.
//
// A document has a section for every paragraph, so the table costs one
// pointer until the section is measured and then one block holding the runs
// and the pieces; it is built in a buffer that the next section reuses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

class TWordWidths {
  struct TRunRecord {
    int32_t Start;       // INT32_MAX in the record behind the last run
    int32_t FirstPiece;  // the piece count in the record behind the last run
    uint64_t Stamp;      // the metrics its pieces were measured with
  };
  struct TScratch;
  static TScratch& Scratch();

 public:
  struct TPiece {
    int32_t Start;  // first character; the piece ends where the next one starts
    int32_t Width;  // its characters' advances in its run's font; 0 for an object
  };

  bool Measured() const { return block_ != nullptr; }
  // The text or its runs changed: everything is measured again on next use.
  void Forget() { block_.reset(); }

  // Fills a table run by run in text order: StartRun, then AddPiece for each
  // piece of the run; Finish hands the table over.
  class TBuilder {
   public:
    TBuilder(TWordWidths& Into, int32_t TextLength);
    TBuilder(const TBuilder&) = delete;
    TBuilder& operator=(const TBuilder&) = delete;
    void StartRun(int32_t Start, uint64_t Stamp) { runs_.push_back({Start, int32_t(next_ - first_), Stamp}); }
    // Written straight into the buffer: it is asked for more room only when full.
    void AddPiece(int32_t Start, int32_t Width) {
      if (next_ == end_) Grow();
      *next_++ = {Start, Width};
    }
    void Finish();

   private:
    void Grow();

    TWordWidths& into_;
    std::vector<TRunRecord>& runs_;
    std::vector<TPiece>& pieces_;  // all of it room: the pieces so far are first_..next_
    TPiece *first_, *next_, *end_;
    int32_t textLength_;
  };

  int RunCount() const { return Head().Runs; }
  int PieceCount() const { return Head().Pieces; }
  // Where run Run starts (as its StartIndex says); INT32_MAX past the last run.
  int32_t RunStart(int Run) const { return Runs()[Run].Start; }
  // The run holding P: the last one starting at or before it, the first for P before all.
  int RunAt(int32_t P) const {
    const TRunRecord* first = Runs();
    const TRunRecord* after = std::upper_bound(first, first + RunCount(), P,
                                               [](int32_t V, const TRunRecord& Run) { return V < Run.Start; });
    return std::max(0, int(after - first) - 1);
  }
  uint64_t RunStamp(int Run) const { return Runs()[Run].Stamp; }
  // A run measured anew: its pieces' widths change, and so may the text's.
  void SetRunStamp(int Run, uint64_t Stamp) {
    Runs()[Run].Stamp = Stamp;
    HeadOf().Widest = HeadOf().Whole = kUnknown;
  }
  // The widest word and the whole text's width of a section whose widths
  // are plain sums, kept once asked for (a table asks at every layout).
  bool TextWidthsKnown() const { return Head().Widest != kUnknown && Head().Whole != kUnknown; }
  int32_t WidestWord() const { return Head().Widest; }
  int32_t WholeWidth() const { return Head().Whole; }
  void KeepTextWidths(int32_t Widest, int32_t Whole) {
    HeadOf().Widest = Widest;
    HeadOf().Whole = Whole;
  }
  // The pieces of run Run: indexes FirstPiece up to, not including, EndPiece.
  int FirstPiece(int Run) const { return Runs()[Run].FirstPiece; }
  int EndPiece(int Run) const { return Runs()[Run + 1].FirstPiece; }
  TPiece& Piece(int Index) { return PieceBlock()[Index]; }
  const TPiece& Piece(int Index) const { return PieceBlock()[Index]; }
  // All pieces in text order, and one behind the last that starts at the text's end.
  const TPiece* Pieces() const { return PieceBlock(); }
  // Where piece Index ends: the next one's start, the text's end after the last.
  int32_t PieceEnd(int Index) const { return PieceBlock()[Index + 1].Start; }
  // The piece of run Run that holds P (P inside the run), found by halving.
  int PieceAt(int Run, int32_t P) const {
    const TPiece* pieces = PieceBlock();
    const TPiece* after = std::upper_bound(pieces + FirstPiece(Run), pieces + EndPiece(Run), P,
                                           [](int32_t V, const TPiece& Piece) { return V < Piece.Start; });
    return int(after - pieces) - 1;
  }

 private:
  static constexpr int32_t kUnknown = INT32_MIN;  // plain sums are never negative
  struct THead {
    int32_t Runs, Pieces;
    int32_t Widest = kUnknown, Whole = kUnknown;
  };
  // The block: the head, Runs + 1 run records, Pieces + 1 pieces (the last
  // starting at the text's end), each part aligned for the next.
  static constexpr size_t kRunsAt = sizeof(TRunRecord);
  static_assert(sizeof(THead) <= kRunsAt && kRunsAt % alignof(TPiece) == 0);
  const THead& Head() const { return *reinterpret_cast<const THead*>(block_.get()); }
  THead& HeadOf() { return *reinterpret_cast<THead*>(block_.get()); }
  TRunRecord* Runs() const { return reinterpret_cast<TRunRecord*>(block_.get() + kRunsAt); }
  TPiece* PieceBlock() const {
    return reinterpret_cast<TPiece*>(block_.get() + kRunsAt + (size_t(Head().Runs) + 1) * sizeof(TRunRecord));
  }

  std::unique_ptr<std::byte[]> block_;
};

}  // namespace hv
