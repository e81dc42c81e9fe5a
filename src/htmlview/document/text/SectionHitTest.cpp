// What lies under a point or at a character index of a laid-out text
// section, searching its text, and copying its selected part.
#include <algorithm>
#include <cstring>
#include <string>

#include "htmlview/document/ImageLink.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/UrlTarget.h"
#include "htmlview/document/text/SectionMeasure.h"
#include "htmlview/util/Clamp.h"
#include "platform/sys/Ansi.h"

namespace hv {
namespace {

// Characters compared at each candidate of a search that ignores case.
constexpr size_t kMaxCompared = 255;

// Builds a new link target holding the run's URL and target; the caller owns the result.
std::unique_ptr<TUrlTarget> LinkOf(const TFontObj& Run) {
  auto link = std::make_unique<TUrlTarget>();
  link->LinkUrl = Run.Link.LinkUrl;
  link->LinkTarget = Run.Link.LinkTarget;
  return link;
}

}  // namespace

// Y is relative to the section's top, so TopY is added before the images are asked. Image, IX and
// IY are written only on a hit, and IX and IY are positions within the image.
bool TSection::DoGetImageAt(int32_t X, int32_t Y, TImageObj*& Image, int32_t& IX, int32_t& IY) {
  if (Images.Count() == 0) return false;
  int32_t ix = 0, iy = 0;
  TImageObj* hit = nullptr;
  if (!Images.PictureAt(X, Y + TopY, hit, ix, iy)) return false;
  Image = hit;
  IX = ix;
  IY = iy;
  return true;
}

bool TSection::DoGetLinkAt(plat::TCanvas& Canvas, int32_t X, int32_t Y, std::unique_ptr<TUrlTarget>& UrlTarget,
                           TFormControlObj*& FormControl) {
  TImageObj* image = nullptr;
  int32_t ix = 0, iy = 0;
  // Images are tested before text, with the same Y shift as DoGetImageAt, so a picture always
  // takes the point over the text beside it.
  if (Images.Count() > 0 && Images.PictureAt(X, int32_t(int64_t(Y) + TopY), image, ix, iy)) {
    // An image answers for its own area, whether or not it leads anywhere.
    if (image->InputControl) {
      FormControl = image->InputControl;
      image->InputControl->RecordClick(ix, iy);
      return true;
    }
    // The link around an image comes from the font run holding its placeholder character;
    // ImageHitLink weighs the map settings against the hit point.
    const TFontObj& run = *RunAt(image->CharIndex);
    if (!Document) return false;
    return ImageHitLink(*Document, image->HasMapRef, image->MapRef, image->ServerMap, run.Link, ix,
                        iy, UrlTarget);
  }
  const int li = Lines.LineAtY(Y);
  if (li < 0) return false;
  const LineRec& line = *Lines.Items(li);
  if (X < line.DrawnX) return false;
  // The count of characters that fit from the line's start up to X is the index of the character
  // under the point; for example, if three characters fit, the one at FirstChar + 3 is hit.
  const int32_t n =
      CharsThatFit(Canvas, int32_t(int64_t(X) - line.DrawnX), line.FirstChar, line.CharCount);
  // A count equal to CharCount means the point lies past the line's last character.
  if (n >= line.CharCount) return false;
  const TFontObj* run = RunAt(line.FirstChar + n);
  if (!run->Link.IsLink()) return false;
  UrlTarget = LinkOf(*run);
  return true;
}

// Returns a document-wide index (FirstIndex plus the line-relative one), or -1 when no line lies
// at Y; InText turns false left of the line or at its end.
int32_t TSection::DoPointToIndex(plat::TCanvas& Canvas, int32_t X, int32_t Y, int32_t& CaretX, int32_t& CaretY,
                                 int32_t& CaretHeight, TCell*& Cell, bool& InText) {
  const int li = Lines.LineAtY(Y);
  if (li < 0) return -1;
  const LineRec& line = *Lines.Items(li);
  InText = true;
  CaretHeight = line.TextHeight;
  CaretY = line.LineTop + line.SpaceAbove;
  if (X < line.DrawnX) {
    InText = false;
    return FirstIndex + line.FirstChar;
  }
  const int32_t dx = int32_t(int64_t(X) - line.DrawnX);
  int32_t n = CharsThatFit(Canvas, dx, line.FirstChar, line.CharCount);
  const int32_t w = GetRunWidth(Canvas, line.FirstChar, n, false);
  int64_t caret = int64_t(line.DrawnX) + w;
  if (n < line.CharCount) {
    // Nearer the far side of the character under the point: the index behind it.
    const int32_t cw = GetRunWidth(Canvas, line.FirstChar + n, 1, false);
    // Example: with w = 40, cw = 10 and dx = 46, 46 > 45, so the index moves past the character
    // and the caret sits at DrawnX + 50; with dx = 44 it stays at DrawnX + 40.
    if (dx > int64_t(w) + cw / 2) {
      ++n;
      caret += cw;
    }
  }
  if (n >= line.CharCount) InText = false;
  CaretX = Clamp32(caret);
  return FirstIndex + line.FirstChar + n;
}

bool TSection::DoIndexToPoint(plat::TCanvas& Canvas, int32_t Index, int32_t& X, int32_t& Y) {
  // One past the last character is accepted, so a caret can be placed after the text.
  if (TextLength == 0 || int64_t(Index) > int64_t(FirstIndex) + TextLength) return false;
  // An index before the section stands for its first character.
  const int32_t rel = int32_t(std::max<int64_t>(0, int64_t(Index) - FirstIndex));
  const int li = Lines.LineHolding(rel);
  if (li < 0) return false;
  const LineRec& line = *Lines.Items(li);
  // X is the width of the characters on the line before the index, added to the line's indent; Y
  // is in document coordinates.
  X = Clamp32(int64_t(GetRunWidth(Canvas, line.FirstChar, rel - line.FirstChar, false)) + line.IndentX);
  Y = Clamp32(int64_t(TopY) + line.LineTop);
  return true;
}

bool TSection::DoGetCharAt(int32_t Index, char& Ch, TSectionBase*& Section) {
  const int64_t rel = int64_t(Index) - FirstIndex;
  if (TextLength == 0 || rel < 0 || rel >= TextLength) return false;
  Ch = TextBuffer[size_t(rel)];
  Section = this;
  return true;
}

int32_t TSection::DoFindText(int32_t From, std::string_view Text, bool MatchCase) {
  if (TextLength == 0 || Text.empty() || int64_t(From) >= int64_t(FirstIndex) + TextLength)
    return -1;
  // A From before this section searches from its first character.
  const size_t start = size_t(std::max<int64_t>(0, int64_t(From) - FirstIndex));
  // The search ends at a character 0, as at the text's end.
  const std::string_view all = TextView();
  // When there is no zero, find returns npos and min keeps the whole view.
  const std::string_view text = all.substr(0, std::min(all.find('\0'), all.size()));
  if (start >= text.size()) return -1;
  if (MatchCase) {
    const size_t at = text.find(Text, start);
    return at == std::string_view::npos ? -1 : FirstIndex + int32_t(at);
  }
  // Only the first 255 characters of Text are compared, so a longer string matches on that prefix
  // alone.
  const std::string_view wanted = Text.substr(0, kMaxCompared);
  const char lower = plat::AnsiLowerChar(wanted[0]), upper = plat::AnsiUpperChar(wanted[0]);
  for (size_t p = start; p < text.size(); ++p) {
    if (text[p] != lower && text[p] != upper) continue;
    // Candidates only move right, so once one cannot hold the whole string, none after it can.
    if (p + wanted.size() > text.size()) return -1;
    size_t k = 1;
    while (k < wanted.size() &&
           plat::AnsiLowerChar(text[p + k]) == plat::AnsiLowerChar(wanted[k]))
      ++k;
    // Example: in "Hello", "LO" first fails at p = 2 ('l' against 'o'), then matches at p = 3,
    // giving FirstIndex + 3.
    if (k == wanted.size()) return FirstIndex + int32_t(p);
  }
  return -1;
}

void TSection::DoCopySelection() {
  if (!Document || !Document->CopyStream || Lines.Count() == 0) return;
  std::string& out = *Document->CopyStream;
  // Example: FirstIndex 100, TextLength 50, SelStart 90 and SelEnd 120 give first = 0 and end =
  // 20.
  const int32_t first =
      int32_t(std::clamp<int64_t>(int64_t(Document->SelStart) - FirstIndex, 0, TextLength));
  const int32_t end =
      int32_t(std::clamp<int64_t>(int64_t(Document->SelEnd) - FirstIndex, 0, TextLength));
  if (end <= first) return;
  // The first line that ends at or after the selection's start.
  int li = first == 0 ? 0 : Lines.LineHolding(first - 1);
  if (li < 0) return;
  for (; li < Lines.Count(); ++li) {
    const LineRec& line = *Lines.Items(li);
    if (line.FirstChar >= end) break;
    const int32_t f = std::max(0, first - line.FirstChar);
    const int32_t e = std::min(line.CharCount, end - line.FirstChar);
    // List levels show as indentation: three blanks for every level's indent.
    if (f == 0) out.append(size_t(std::max(0, line.IndentX / kListIndent)) * 3, ' ');
    if (e > f) out.append(Text() + line.FirstChar + f, size_t(e - f));
    // A line break is written only when the selection runs to this line's end.
    if (e == line.CharCount) out += "\r\n";
  }
}

}  // namespace hv
