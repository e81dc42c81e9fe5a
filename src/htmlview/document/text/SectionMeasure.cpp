// Widths of stretches of a text section, the characters that fit a width,
// and the narrowest and widest width the section can use.
#include <algorithm>

#include "htmlview/document/text/SectionMeasure.h"
#include "htmlview/util/Clamp.h"

namespace hv {

namespace {

// Adds the pieces of Text[P..Stop), which holds no object: each word with
// the blanks after it; returns Stop. Text[Stop] must be writable (the text
// buffer keeps a byte behind the text): a blank stands there while the
// words are walked, so that a word's loop looks for blanks alone.
int32_t AddWords(TWordWidths::TBuilder& Words, const TGlyphWidths& Widths, char* Text, int32_t P, int32_t Stop) {
  const int64_t blank = Widths.Of(' ');
  const char kept = Text[Stop];
  Text[Stop] = ' ';
  const char* const stop = Text + Stop;
  for (const char* q = Text + P; q < stop;) {
    const char* const start = q;
    int64_t width = 0;
    while (*q != ' ') width += Widths.Of(*q++);
    const char* const wordEnd = q;
    while (q < stop && *q == ' ') ++q;
    Words.AddPiece(int32_t(start - Text), Clamp32(width + (q - wordEnd) * blank));
  }
  Text[Stop] = kept;
  return Stop;
}

}  // namespace

void TSection::MeasureWords() {
  if (TextLength > 0) EnsureCapacity(TextLength + 1);  // the byte behind the text, for AddWords
  char* t = TextBuffer.get();
  TWordWidths::TBuilder words(words_, TextLength);
  int image = 0, control = 0;
  // Objects stand in text order: the next one is the nearer of the next image and the next control.
  auto nextObject = [&] {
    const int32_t i = image < Images.Count() ? Images.Items(image)->CharIndex : INT32_MAX;
    const int32_t c = control < FormControls.Count() ? FormControls.Items(control)->CharIndex : INT32_MAX;
    return std::min(i, c);
  };
  int32_t object = nextObject();
  for (int r = 0; r < FontRuns.Count(); ++r) {
    const TFontObj& run = *FontRuns.Items(r);
    words.StartRun(run.StartIndex, run.MetricsStamp());
    const int32_t end = r + 1 < FontRuns.Count() ? std::min(FontRuns.Items(r + 1)->StartIndex, TextLength) : TextLength;
    int32_t p = std::clamp(run.StartIndex, 0, TextLength);
    while (p < end) {
      while (object < p) {  // an object outside the text or behind another one
        (image < Images.Count() && Images.Items(image)->CharIndex == object ? image : control) += 1;
        object = nextObject();
      }
      if (object == p) {
        words.AddPiece(p, 0);
        ++p;
      } else {
        // Words up to the run's end or the next object.
        p = AddWords(words, run.Widths(), t, p, std::min(end, object));
      }
    }
  }
  words.Finish();
}

void TSection::MeasureRunWords(int Run) {
  const TFontObj& run = *FontRuns.Items(Run);
  const TGlyphWidths& widths = run.Widths();
  const char* t = Text();
  for (int k = words_.FirstPiece(Run); k < words_.EndPiece(Run); ++k) {
    TWordWidths::TPiece& piece = words_.Piece(k);
    if (piece.Width == 0 && (Images.ImageAt(piece.Start) || FormControls.ControlAt(piece.Start))) continue;
    int64_t width = 0;
    for (int32_t p = piece.Start, end = words_.PieceEnd(k); p < end; ++p) width += widths.Of(t[p]);
    piece.Width = Clamp32(width);
  }
  words_.SetRunStamp(Run, run.MetricsStamp());
}

void TSection::Measure::PrepareLayout() {
  TSection& s = section_;
  plain_ = s.Images.Count() == 0 && s.FormControls.Count() == 0;
  for (int r = 0; r < s.FontRuns.Count(); ++r) {
    const TFontObj& run = *s.FontRuns.Items(r);
    if (s.words_.RunStamp(r) != run.MetricsStamp()) s.MeasureRunWords(r);
    plain_ = plain_ && run.OverhangPixels == 0 && run.Widths().NoneNegative;
  }
}

int TSection::Measure::PlainPieceAt(int32_t P) {
  const TWordWidths& words = section_.words_;
  // A line's width is taken from where its fit started; the next line
  // starts in the piece where the last fit ended, or in the next one.
  if (P == fitStart_) return fitStartPiece_;
  for (int i = plainPiece_; i < plainPiece_ + 2 && i < words.PieceCount(); ++i)
    if (P >= words.Piece(i).Start && P < words.PieceEnd(i)) return plainPiece_ = i;
  return plainPiece_ = words.PieceAt(words.RunAt(P), P);
}

int32_t TSection::Measure::PlainFit(int32_t Start, int32_t Count, int32_t Width) {
  if (Width < 0 || Count <= 0) return 0;
  const TWordWidths::TPiece* pieces = section_.words_.Pieces();
  const int32_t end = Start + Count;
  int64_t width = 0;
  int32_t p = Start, fit = Count;
  int k = PlainPieceAt(Start), last = k;
  fitStart_ = Start;
  fitStartPiece_ = k;
  for (; p < end; ++k) {
    last = k;
    const int32_t pieceEnd = pieces[k + 1].Start;
    if (p == pieces[k].Start && pieceEnd <= end && width + pieces[k].Width <= Width) {
      width += pieces[k].Width;
      p = pieceEnd;
      continue;
    }
    // The width runs out in this piece, or the text ends in it: its characters in its run's font.
    const int32_t stop = std::min(pieceEnd, end);
    const TTextFit part = FitText(RunAt(p)->Widths(), section_.Text() + p, stop - p, int32_t(Width - width), 0);
    width += part.Width;
    p += part.Count;
    if (p < stop) {
      fit = p - Start;
      break;
    }
  }
  plainPiece_ = last;
  return fit;
}

template <typename TWidthsAt>
int64_t TSection::Measure::PiecesWidth(int32_t Start, int32_t Count, int First, TWidthsAt WidthsAt, int& Last) {
  const TWordWidths::TPiece* pieces = section_.words_.Pieces();
  const char* text = section_.Text();
  const int32_t end = Start + Count;
  int64_t width = 0;
  int last = First;
  for (int32_t p = Start, k = First; p < end; ++k) {
    last = k;
    const TWordWidths::TPiece& piece = pieces[k];
    const int32_t pieceEnd = pieces[k + 1].Start;
    if (p == piece.Start && pieceEnd <= end) {
      width += piece.Width;
      p = pieceEnd;
    } else if (p == piece.Start && text[end] == ' ' && piece.Width > INT32_MIN && piece.Width < INT32_MAX) {
      // The end cuts off blanks only (they follow the word in its piece):
      // the piece's width without theirs, as the device would measure it.
      width += ClampMeasuredWidth(int64_t(piece.Width) - int64_t(pieceEnd - end) * WidthsAt(p).Of(' '));
      p = end;
    } else {
      const int32_t stop = std::min(pieceEnd, end);
      width += MeasureText(WidthsAt(p), text + p, stop - p);
      p = stop;
    }
  }
  Last = last;
  return width;
}

int32_t TSection::Measure::Width(int32_t Start, int32_t Count) {
  if (Count <= 0) return 0;
  const TGlyphWidths& widths = current_->Widths();
  auto inRun = [&](int32_t) -> const TGlyphWidths& { return widths; };
  return ClampMeasuredWidth(PiecesWidth(Start, Count, PieceAt(Start), inRun, piece_));
}

int64_t TSection::Measure::PlainWidth(int32_t Start, int32_t Count) {
  if (Count <= 0) return 0;
  auto runOf = [&](int32_t P) -> const TGlyphWidths& { return RunAt(P)->Widths(); };
  int last = 0;
  return PiecesWidth(Start, Count, PlainPieceAt(Start), runOf, last);
}

int32_t TSection::GetRunWidth(plat::TCanvas& Canvas, int32_t Start, int32_t Count,
                              bool DropTrailingBlanks) {
  Measure m(*this, Canvas);
  return RangeWidth(m, Start, Count, DropTrailingBlanks);
}

int32_t TSection::RangeWidth(Measure& M, int32_t Start, int32_t Count, bool DropTrailingBlanks) {
  Start = std::clamp(Start, 0, TextLength);
  Count = std::clamp(Count, 0, TextLength - Start);
  if (DropTrailingBlanks)
    while (Count > 1 && TextBuffer[size_t(Start + Count - 1)] == ' ') --Count;
  if (M.Plain()) return Clamp32(M.PlainWidth(Start, Count));
  int64_t sum = 0;
  int32_t i = Start;
  const int32_t end = Start + Count;
  while (i < end) {
    if (const TImageObj* image = Images.ImageAt(i)) {
      if (!image->Floats()) sum += image->BoxWidth;
      ++i;
    } else if (const TFormControlObj* control = FormControls.ControlAt(i)) {
      sum += ControlWidth(*control);
      ++i;
    } else {
      const TFontObj* run = M.UseRunAt(i);
      const int32_t n = std::min({ObjectDistance(i), M.RunEnd() - i, end - i});
      sum += int64_t(M.Width(i, n)) - run->OverhangPixels;
      i += n;
    }
  }
  return Clamp32(sum);
}

int32_t TSection::CharsThatFit(plat::TCanvas& Canvas, int32_t Width, int32_t Start, int32_t Count) {
  Start = std::clamp(Start, 0, TextLength);
  Count = std::clamp(Count, 0, TextLength - Start);
  Measure m(*this, Canvas);
  return LineCharsThatFit(m, Width, Start, Count);
}

int32_t TSection::LineCharsThatFit(Measure& M, int32_t Width, int32_t Start, int32_t Count) {
  if (M.Plain()) return M.PlainFit(Start, Count, Width);
  int64_t sum = 0;
  int32_t total = 0;
  while (total < Count) {
    const int32_t i = Start + total;
    if (const TImageObj* image = Images.ImageAt(i)) {
      if (!image->Floats()) sum += image->BoxWidth;
      if (Width < sum) return total;
      ++total;
    } else if (const TFormControlObj* control = FormControls.ControlAt(i)) {
      sum += ControlWidth(*control);
      if (Width < sum) return total;
      ++total;
    } else {
      const TFontObj* run = M.UseRunAt(i);
      const int32_t l = std::min({ObjectDistance(i), M.RunEnd() - i, Count - total});
      const TTextFit fit = M.Fit(i, l, Clamp32(Width - sum), run->OverhangPixels);
      total += fit.Count;
      if (fit.Count < l) return total;
      sum += int64_t(fit.Width) - run->OverhangPixels;
    }
  }
  return Count;
}

void TSection::DoGetMinMaxWidth(plat::TCanvas& Canvas, int32_t& Min, int32_t& Max) {
  Min = 0;
  Max = 0;
  if (!TextBuffer || TextLength == 0) return;
  int64_t floats = 0, widest = 0, shares = 0;
  for (int i = 0; i < Images.Count(); ++i) {
    TImageObj* image = Images.Items(i);
    image->LoadAndMeasure(Document, Canvas, RunAt(image->CharIndex), 0);
    // A picture that takes a share of the width may shrink to nothing, and
    // at its widest shows at its own width.
    if (image->WidthIsPercent) {
      shares += image->Floats() ? int64_t(image->NaturalWidth) + ClampPixels(image->SideSpace)
                                : int64_t(image->NaturalWidth) - image->BoxWidth;
      continue;
    }
    if (image->Floats())
      floats += image->FloatWidth();
    else
      widest = std::max<int64_t>(widest, image->BoxWidth);
  }
  Measure m(*this, Canvas);
  m.PrepareLayout();
  // Text whose widths are plain sums keeps its two widths until it or its fonts change.
  if (m.Plain() && words_.TextWidthsKnown()) {
    Max = Clamp32(int64_t(words_.WholeWidth()) + ListIndent);
    Min = Clamp32(int64_t(words_.WidestWord()) + ListIndent);
    return;
  }
  const int32_t whole = RangeWidth(m, 0, TextLength, false);
  Max = Clamp32(floats + shares + whole + ListIndent);

  // The widest word: words end at blanks, images and the text's end; a
  // control belongs to the word it touches.
  Terminate();
  const char* text = Text();
  int32_t i = 0;
  while (i < TextLength) {
    while (i < TextLength && (text[i] == ' ' || text[i] == kImageChar)) ++i;
    const int32_t start = i;
    while (i < TextLength && text[i] != ' ' && text[i] != kImageChar) ++i;
    if (i > start) widest = std::max<int64_t>(widest, RangeWidth(m, start, i - start, false));
  }
  Min = Clamp32(widest + floats + ListIndent);
  if (m.Plain()) words_.KeepTextWidths(Clamp32(widest), whole);
}

}  // namespace hv
