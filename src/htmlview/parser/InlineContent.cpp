// Everything that can stand inside running text: text, character styles,
// fonts, links and anchors, paragraph and line breaks, headings, ADDRESS,
// form controls and the forms they join.
#include <algorithm>
#include <string_view>

#include "htmlview/document/ColorValue.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/Spacers.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/parser/ParserState.h"
#include "htmlview/util/ViewUtils.h"

namespace hv {

namespace {

constexpr int32_t kNormalSizes[7] = {8, 10, 12, 14, 18, 24, 36};
constexpr int32_t kPreSizes[7] = {7, 8, 10, 12, 15, 20, 30};
constexpr int32_t kHeadingSizes[6] = {24, 18, 15, 12, 10, 8};
constexpr int32_t kHeadingWithoutDigit = 12;
constexpr size_t kMaxFaceLength = 50;

TFontOwner FixedPitchOwner(THtmlSymbol s) {
  return s == symTT ? TFontOwner::Tt : s == symCODE ? TFontOwner::Code : s == symKBD ? TFontOwner::Kbd : TFontOwner::Samp;
}

int32_t SizeOfIndex(bool InPre, int Index) { return (InPre ? kPreSizes : kNormalSizes)[Index - 1]; }

}  // namespace

int THtmlParser::FindSizeIndex(bool InPre, int32_t Points) {
  for (int i = 1; i <= 7; ++i)
    if ((InPre && Points == kPreSizes[i - 1]) || Points == kNormalSizes[i - 1]) return i;
  return -1;
}

bool THtmlParser::ApplyBigSmall(THtmlSymbol Symbol, bool InPre) {
  int i = FindSizeIndex(InPre, TopFont().NominalPoints);
  if (Symbol == symBIG && i >= 1) {
    i = std::min(i + 1, 7);
  } else if (Symbol == symSMALL && i >= 2) {
    --i;
  } else {
    ClaimNoFont(Symbol == symBIG ? TFontOwner::Big : TFontOwner::Small);
    return false;
  }
  if (!FontStackPush(Symbol == symBIG ? TFontOwner::Big : TFontOwner::Small)) return false;
  TopFont().SetNominalSize(document_, SizeOfIndex(InPre, i));
  return true;
}

bool THtmlParser::ApplyFontTag(THtmlSymbol Symbol, bool InPre) {
  bool hasSize = false, hasColor = false, hasFace = false;
  int32_t size = 3;
  plat::TColor color = 0;
  std::string face;
  for (int n = 0; n < Reader.Attributes.Count(); ++n) {
    TAttribute& a = *Reader.Attributes.Items(n);
    if (a.Symbol == attrSIZE) {
      // Widened, so that a relative value near the 32-bit limit cannot wrap.
      int64_t value = a.Number;
      if (a.Text.size() >= 2 && (a.Text[0] == '+' || a.Text[0] == '-')) value += baseFontSize_;
      size = static_cast<int32_t>(std::clamp<int64_t>(value, 1, 7));
      if (Symbol == symBASEFONT) baseFontSize_ = size;
      hasSize = true;
    } else if (a.Symbol == attrCOLOR && Symbol == symFONT) {
      if (ParseColorValue(a.Text, color)) hasColor = true;
    } else if (a.Symbol == attrFACE && Symbol == symFONT && !a.Text.empty()) {
      std::string_view f = std::string_view(a.Text).substr(0, kMaxFaceLength);
      f = f.substr(0, f.find(','));
      face = TrimBlanks(f);
      hasFace = !face.empty();
    }
  }
  // A BASEFONT only sets the size of the whole document while nothing of it
  // has been finished yet.
  if (Symbol == symBASEFONT && (currentCell_ != &document_ || document_.Count() > 0)) return false;
  if (Symbol == symBASEFONT) {
    // No end tag ever closes it: its font stays for the rest of the page.
    if (FontDepth() >= kMaxFontDepth) return false;
    PushFontCopy();
  } else if (!FontStackPush(TFontOwner::Font)) {
    return false;
  }
  if (!hasSize && !hasColor && !hasFace) return false;  // the copy stays for the end tag
  TMyFont& font = TopFont();
  if (hasColor) font.SetColor(color | plat::clPaletteRelative);
  if (hasSize) font.SetNominalSize(document_, SizeOfIndex(InPre, size));
  if (hasFace) font.SetName(face);
  return true;
}

bool THtmlParser::ApplyStyleSymbol(THtmlSymbol Symbol) {
  switch (Symbol) {
    case symB: case symSTRONG: SetStyle(plat::fsBold, true); return true;
    case symEndB: case symEndSTRONG: SetStyle(plat::fsBold, false); return true;
    case symI: case symEM: case symCITE: case symVAR: SetStyle(plat::fsItalic, true); return true;
    case symEndI: case symEndEM: case symEndCITE: case symEndVAR:
      SetStyle(plat::fsItalic, false);
      return true;
    case symU: SetStyle(plat::fsUnderline, true); return true;
    case symEndU: SetStyle(plat::fsUnderline, false); return true;
    case symS: case symSTRIKE: SetStyle(plat::fsStrikeOut, true); return true;
    case symEndS: case symEndSTRIKE: SetStyle(plat::fsStrikeOut, false); return true;
    default: return false;
  }
}

void THtmlParser::ParagraphBreak(int32_t Level) {
  if (InEmptyListItem()) {
    // The paragraph starts beside the item's marker, without space above.
    while (Reader.Symbol == symP || Reader.Symbol == symEndP) {
      Reader.SkipBlanks();
      Next();
    }
    return;
  }
  CloseSection();
  if (!Reader.SpaceAdded) currentCell_->AddSection(std::make_unique<TParagraphSpace>());
  Reader.SkipBlanks();
  TTextAlign align = ReadParagraphAlign();
  Reader.SpaceAdded = true;
  Next();
  // A run of paragraph tags gives one space and the last one's alignment.
  while (Reader.Symbol == symP || Reader.Symbol == symEndP) {
    align = ReadParagraphAlign();
    Reader.SkipBlanks();
    Reader.SpaceAdded = true;
    Next();
  }
  OpenSection(Level, align);
}

void THtmlParser::LineBreak(int32_t Level) {
  const TTextAlign align = currentSection_ ? currentSection_->EnsureNotEmpty() : currentAlign_;
  OpenSection(Level, align);
  currentSection_->ReadClear(Reader.Attributes);
}

void THtmlParser::OpenLink(std::string_view Url, std::optional<std::string_view> Target) {
  if (linkOpen_) EndLink();
  currentLink_.SetLink(Url, Target);
  linkOpen_ = true;
  if (FontStackPush(TFontOwner::Link)) {
    TopFont().SetStyle(plat::TFontStyles(TopFont().Style() | plat::fsUnderline));
    TopFont().SetColor(document_.LinkColor);
  }
  if (currentSection_)
    currentSection_->StartLinkRun(attrHREF, document_, &currentLink_, TopFont(), pendingStyle_,
                                  pendingShift_);
}

void THtmlParser::ParseAnchorTag(int32_t Level) {
  // The tag's first TARGET serves each of its HREFs: looked up once, so a
  // tag of many HREFs costs no more than their number.
  TAttribute* targetAttribute = nullptr;
  std::optional<std::string_view> target;
  if (Reader.Attributes.FindAttribute(attrTARGET, targetAttribute)) target = targetAttribute->Text;
  for (int n = 0; n < Reader.Attributes.Count(); ++n) {
    const TAttribute& a = *Reader.Attributes.Items(n);
    if (a.Symbol == attrNAME) {
      EnsureSection(Level);
      AddAnchor(a.Text);
    } else if (a.Symbol == attrHREF) {
      OpenLink(a.Text, target);
    }
  }
}

void THtmlParser::HeadingStart(int32_t Level) {
  if (FontDepth() >= kMaxFontDepth) {
    ClaimNoFont(TFontOwner::Heading);
    return;
  }
  // A heading at the start of a list item is the item's text, beside its
  // marker; the heading's space goes above the item.
  const bool inItem = InEmptyListItem();
  if (!inItem) CloseSection();
  FontStackPush(TFontOwner::Heading);
  const int32_t h = Reader.HeadingLevel;
  if (h >= 1 && h <= 6) {
    TopFont().SetNominalSize(document_, kHeadingSizes[h - 1]);
    TopFont().SetStyle(plat::TFontStyles(TopFont().Style() | plat::fsBold));
  } else {
    TopFont().SetNominalSize(document_, kHeadingWithoutDigit);
  }
  currentCell_->AddSection(std::make_unique<THeadingSpace>(h));
  if (inItem)
    StartRun();
  else
    OpenSection(Level, ReadParagraphAlign());
}

void THtmlParser::HeadingEnd() {
  if (FontDepth() > 1) {
    CloseSection();
    currentCell_->AddSection(std::make_unique<THeadingSpace>(Reader.HeadingLevel));
  }
  // Matched whether or not its heading is still open, like every end tag.
  FontStackPop(TFontOwner::Heading);
}

// The controls read after a FORM join its form; after its end tag the next
// control opens a form of its own.
bool THtmlParser::ApplyFormTag(THtmlSymbol Symbol) {
  if (Symbol == symFORM) {
    pendingForm_ = &ThtmlForm::AddForm(document_, &Reader.Attributes);
  } else if (Symbol == symEndFORM) {
    pendingForm_ = nullptr;
  } else {
    return false;
  }
  return true;
}

bool THtmlParser::ParseContentSymbol(int32_t Level) {
  const THtmlSymbol s = Reader.Symbol;
  if (ApplyStyleSymbol(s)) {
    StartRun();
    Next();
    return true;
  }
  if (ApplyFormTag(s)) {
    Next();
    return true;
  }
  switch (s) {
    case symText:
      EnsureSection(Level);
      currentSection_->AppendText(Reader.Token());
      break;
    case symP:
    case symEndP:
      ParagraphBreak(Level);
      return true;  // the paragraph break has read on already
    case symBR:
      LineBreak(Level);
      break;
    case symIMG:
      EnsureSection(Level);
      currentSection_->InsertImage(std::make_unique<TImageObj>(Reader.Attributes, currentCell_));
      break;
    case symSUB:
    case symSUP:
      EnsureSection(Level);
      pendingShift_ = s == symSUB ? ssSubscript : ssSuperscript;
      StartRun();
      break;
    case symEndSUB:
    case symEndSUP:
      pendingShift_ = ssNormal;
      StartRun();
      break;
    case symTT: case symCODE: case symKBD: case symSAMP:
      if (FontStackPush(FixedPitchOwner(s))) {
        TopFont().SetName(document_.PreFontName);
        TopFont().SetNominalSize(document_, 10);
        TopFont().IsFixedPitch = true;
        StartRun();
      }
      break;
    case symEndTT: FontStackPop(TFontOwner::Tt); StartRun(); break;
    case symEndCODE: FontStackPop(TFontOwner::Code); StartRun(); break;
    case symEndKBD: FontStackPop(TFontOwner::Kbd); StartRun(); break;
    case symEndSAMP: FontStackPop(TFontOwner::Samp); StartRun(); break;
    case symEndFONT: FontStackPop(TFontOwner::Font); StartRun(); break;
    case symEndBIG: FontStackPop(TFontOwner::Big); StartRun(); break;
    case symEndSMALL: FontStackPop(TFontOwner::Small); StartRun(); break;
    case symFONT:
    case symBASEFONT:
      if (ApplyFontTag(s, false)) StartRun();
      break;
    case symBIG:
    case symSMALL:
      if (ApplyBigSmall(s, false)) StartRun();
      break;
    case symADDRESS: {
      const bool inItem = InEmptyListItem();  // then it starts beside the marker
      if (!inItem) CloseSection();
      FontStackPush(TFontOwner::Address);  // refused, the top font itself turns italic
      TopFont().SetStyle(plat::TFontStyles(TopFont().Style() | plat::fsItalic));
      if (inItem)
        StartRun();
      else
        OpenSection(Level, currentAlign_);
      break;
    }
    case symEndADDRESS:
      CloseSection();
      FontStackPop(TFontOwner::Address);
      break;
    case symA:
      ParseAnchorTag(Level);
      break;
    case symEndA:
      EndLink();
      break;
    case symH:
      HeadingStart(Level);
      break;
    case symEndH:
      HeadingEnd();
      break;
    case symPRE:
      ParsePre(Level);
      return true;
    case symINPUT:
    case symSELECT:
    case symTEXTAREA:
      ParseFormControl(Level);
      break;
    case symEndTEXTAREA:
      break;
    case symMAP:
      ParseMap();
      break;
    case symTABLE:
      ParseTable(Level);
      return true;  // the table reader has read on already
    default:
      return false;  // not content: the caller decides
  }
  Next();
  return true;
}

}  // namespace hv
