#include "htmlview/document/text/Section.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "htmlview/document/IndentManager.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/SectionMeasure.h"
#include "htmlview/reader/Attributes.h"
#include "platform/sys/Ansi.h"

namespace hv {

TSection::TSection(int32_t Level, const TMyFont& Font, const TUrlTarget* Target,
                   TTextAlign AAlignment, plat::TFontStyles PendingStyle) {
  auto run = std::make_unique<TFontObj>(&Font, 0);
  TMyFont& first = run->RunFont();
  first.SetStyle(first.Style() | PendingStyle);
  if (Target) run->Link.SetLink(Target->LinkUrl, Target->LinkTarget);
  FontRuns.Add(std::move(run));
  ListLevel = std::clamp<int32_t>(Level, 0, kMaxListLevel);
  ListIndent = ListLevel * kListIndent;
  Alignment = AAlignment;
}

TSection::~TSection() = default;

void TSection::EnsureCapacity(int32_t N) {
  if (BufferCapacity >= N) return;
  auto block = std::make_unique<char[]>(size_t(N));
  if (TextLength > 0) std::memcpy(block.get(), TextBuffer.get(), size_t(TextLength));
  TextBuffer = std::move(block);
  BufferCapacity = N;
}

void TSection::AppendRaw(std::string_view Text) {
  if (Text.empty() || TextLength >= kMaxSectionText) return;
  const int32_t n = int32_t(std::min<size_t>(Text.size(), size_t(kMaxSectionText - TextLength)));
  const int64_t needed = int64_t(TextLength) + n + 1;
  if (needed > BufferCapacity) {
    // The piece and a little room; a long text grows by half its size at a
    // time, so appending many short pieces copies the text only a few times.
    const int64_t grown = std::max<int64_t>(needed + 99, int64_t(BufferCapacity) + BufferCapacity / 2);
    EnsureCapacity(int32_t(std::min<int64_t>(grown, int64_t(kMaxSectionText) + 1)));
  }
  std::memcpy(TextBuffer.get() + TextLength, Text.data(), size_t(n));
  TextLength += n;
  words_.Forget();
  onlyFloats_ = false;
}

void TSection::AppendText(std::string_view Text) {
  if (Text.empty()) return;
  // A blank after a blank, at the start, or beside floating images only
  // would show as extra space.
  if (Text.front() == ' ' && (onlyFloats_ || TextBuffer[size_t(TextLength) - 1] == ' '))
    Text.remove_prefix(1);
  AppendRaw(Text);
}

TTextAlign TSection::EnsureNotEmpty() {
  if (TextLength == 0) AppendRaw(" ");
  return Alignment;
}

void TSection::ReadClear(const TAttributeList& Attributes) {
  TAttribute* clear = nullptr;
  if (!Attributes.FindAttribute(attrCLEAR, clear)) return;
  const std::string value = plat::AnsiLowerCase(std::string_view(clear->Text).substr(0, 15));
  ClearMode = value == "left" ? cmLeft : value == "right" ? cmRight : cmAll;
}

void TSection::StartFontRun(const TSectionList& ADocument, const TMyFont& Font,
                            plat::TFontStyles PendingStyle, TScriptShift PendingShift) {
  TFontObj* last = FontRuns.Items(FontRuns.Count() - 1);
  if (last->StartIndex == TextLength) {
    last->RunFont().AssignFont(Font);
  } else {
    auto run = std::make_unique<TFontObj>(&Font, TextLength);
    run->Link.SetLink(last->Link.LinkUrl, last->Link.LinkTarget);
    last = run.get();
    FontRuns.Add(std::move(run));
    words_.Forget();
  }
  TMyFont& font = last->RunFont();
  font.SetStyle(font.Style() | PendingStyle);
  last->ScriptShift = PendingShift;
  // Raised and lowered text is drawn smaller (3/4) so the line height barely grows.
  if (PendingShift != ssNormal)
    font.SetNominalSize(ADocument, int32_t((int64_t(font.NominalPoints) * 3 + 2) / 4));
}

void TSection::StartLinkRun(THtmlSymbol Symbol, const TSectionList& ADocument,
                            const TUrlTarget* Target, const TMyFont& Font,
                            plat::TFontStyles PendingStyle, TScriptShift PendingShift) {
  StartFontRun(ADocument, Font, PendingStyle, PendingShift);
  TFontObj* last = FontRuns.Items(FontRuns.Count() - 1);
  last->Link.ClearLink();
  if (Symbol == attrHREF && Target) last->Link.SetLink(Target->LinkUrl, Target->LinkTarget);
}

TImageObj* TSection::InsertImage(std::unique_ptr<TImageObj> Image) {
  if (!Image || TextLength >= kMaxSectionText) return nullptr;
  Image->CharIndex = TextLength;
  TImageObj* image = Image.get();
  Images.Add(std::move(Image));
  words_.Forget();
  const bool floatsOnly = onlyFloats_ && image->Floats();
  const char placeholder = kImageChar;
  AppendRaw({&placeholder, 1});
  onlyFloats_ = floatsOnly;
  return image;
}

void TSection::InsertFormControl(TFormControlObj* Control) {
  if (!Control || TextLength >= kMaxSectionText) return;
  Control->CharIndex = TextLength;
  FormControls.Add(Control);
  words_.Forget();
  const char placeholder = kControlChar;
  AppendRaw({&placeholder, 1});
}

void TSection::Terminate() {
  if (TextLength == 0) return;
  EnsureCapacity(TextLength + 1);
  TextBuffer[size_t(TextLength)] = 0;
}

void TSection::RefreshFonts() {
  if (Document) FontRuns.ResetRunFonts(*Document);
  words_.Forget();
  UpdateMetrics();
}

TFontObj* TSection::RunAt(int32_t P) const { return FontRuns.Items(RunIndexAt(P)); }

int TSection::RunIndexAt(int32_t P) const {
  // Runs start in ascending order: the last one starting at or before P.
  int lo = 0, hi = FontRuns.Count();
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (FontRuns.Items(mid)->StartIndex <= P)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

int32_t TSection::RunEnd(int32_t P) const {
  int lo = 0, hi = FontRuns.Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (FontRuns.Items(mid)->StartIndex <= P)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < FontRuns.Count() ? FontRuns.Items(lo)->StartIndex : TextLength;
}

int32_t TSection::ObjectDistance(int32_t P) const {
  return std::min(Images.DistanceToNextImage(P), FormControls.DistanceToNextControl(P));
}

TFontObj* TSection::Measure::MoveToRun(int32_t P) {
  const TWordWidths& words = section_.words_;
  // Text is walked forward, and a line goes back a few runs to its start:
  // near runs are stepped to, any other is found by halving.
  int i = runIndex_;
  for (int steps = 0; steps < 8 && P >= words.RunStart(i + 1); ++steps) ++i;
  for (int steps = 0; steps < 8 && i > 0 && P < words.RunStart(i); ++steps) --i;
  if (P >= words.RunStart(i + 1) || (i > 0 && P < words.RunStart(i))) i = words.RunAt(P);
  runIndex_ = i;
  current_ = section_.FontRuns.Items(i);
  runStart_ = words.RunStart(i);
  runEnd_ = std::min(words.RunStart(i + 1), section_.TextLength);
  // The run's font was measured anew since its words were: they are measured again.
  if (words.RunStamp(i) != current_->MetricsStamp()) section_.MeasureRunWords(i);
  piece_ = words.FirstPiece(i);
  return current_;
}

void TSection::Measure::RunHeights(int32_t Start, int32_t End, int32_t& Height, int32_t& Descent) {
  const TWordWidths& words = section_.words_;
  RunAt(Start);
  // The runs from there on that start before End; a run starting where the
  // next one starts holds no characters.
  for (int i = runIndex_; i < words.RunCount() && (i == runIndex_ || words.RunStart(i) < End); ++i) {
    if (i > runIndex_ && words.RunStart(i + 1) <= words.RunStart(i)) continue;
    const TFontObj& run = *section_.FontRuns.Items(i);
    Height = std::max(Height, run.LineHeight);
    Descent = std::max(Descent, run.DescentPixels);
  }
}

TFontObj* TSection::Measure::UseRunAt(int32_t P) {
  TFontObj* run = RunAt(P);
  if (drawing_ && run != onCanvas_) {
    canvas_.Font().AssignFont(run->RunFont());
    onCanvas_ = run;
  }
  return run;
}

int TSection::Measure::PieceAt(int32_t P) {
  const TWordWidths& words = section_.words_;
  // Mostly P lies in the piece last measured in or in the next one.
  for (int i = piece_, last = std::min(piece_ + 2, words.EndPiece(runIndex_)); i < last; ++i)
    if (P >= words.Piece(i).Start && P < words.PieceEnd(i)) return piece_ = i;
  return piece_ = words.PieceAt(runIndex_, P);
}

TTextFit TSection::Measure::Fit(int32_t Start, int32_t Count, int32_t Width, int32_t Overhang) {
  TTextFit fit;
  const int64_t limit = int64_t(Width) + Overhang;
  if (Count <= 0 || limit < 0) return fit;
  const TWordWidths& words = section_.words_;
  const bool wholeWords = current_->Widths().NoneNegative;
  const int32_t end = Start + Count;
  int64_t width = 0;
  int32_t p = Start;
  for (int k = PieceAt(Start); p < end; ++k) {
    piece_ = k;
    const int32_t pieceEnd = words.PieceEnd(k);
    // A whole word that fits is taken at once; characters are looked at
    // only in the piece where the width runs out.
    if (wholeWords && p == words.Piece(k).Start && pieceEnd <= end && width + words.Piece(k).Width <= limit) {
      width += words.Piece(k).Width;
      p = pieceEnd;
      continue;
    }
    const int32_t stop = std::min(pieceEnd, end);
    const TTextFit part = FitText(current_->Widths(), section_.Text() + p, stop - p,
                                  int32_t(std::min<int64_t>(limit - width, INT32_MAX)), 0);
    width += part.Width;
    p += part.Count;
    if (p < stop) break;
  }
  fit.Count = p - Start;
  fit.Width = int32_t(std::min<int64_t>(width, INT32_MAX));
  return fit;
}

}  // namespace hv
