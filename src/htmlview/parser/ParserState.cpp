#include "htmlview/parser/ParserState.h"

#include "htmlview/document/Cell.h"
#include "htmlview/document/SectionList.h"
#include "platform/ui/Strings.h"

namespace hv {

THtmlParser::THtmlParser(TSectionList& Document, plat::TStrings& AnchorList,
                         const TIncludeType& Include, const TSoundType& Sound,
                         const TMetaType& Meta)
    : document_(Document), anchors_(AnchorList), sound_(Sound), meta_(Meta),
      currentCell_(&Document) {
  Reader.Reset();
  Reader.IncludeHandler = Include;
  Reader.Viewer = Document.Viewer();
  auto base = std::make_unique<TMyFont>();
  base->SetName(Document.FontName);
  base->SetColor(Document.FontColor);
  base->SetNominalSize(Document, 12);
  base->SetCharset(Document.CharSet);
  fontStack_.push_back(std::move(base));
  currentSection_ = std::make_unique<TSection>(0, *fontStack_[0], nullptr, taLeftAlign);
}

THtmlParser::~THtmlParser() = default;

void THtmlParser::Run() {
  Reader.NextChar();
  Next();
  ParseBody(0, TSymbolSet());
}

void THtmlParser::Finish() { CloseSection(); }

void THtmlParser::Next() {
  Reader.NextSymbol();
  for (;;) {
    const THtmlSymbol s = Reader.Symbol;
    if (droppedBlocks_ > 0 && (s == symEndCENTER || s == symEndDIV)) {
      --droppedBlocks_;
    } else if (droppedTables_ > 0 && s == symEndTABLE) {
      --droppedTables_;
    } else if (droppedLists_ > 0 &&
               (s == symEndOL || s == symEndUL || s == symEndDIR || s == symEndMENU ||
                s == symEndDL || s == symEndBLOCKQUOTE)) {
      --droppedLists_;
    } else {
      return;
    }
    Reader.NextSymbol();
  }
}

bool THtmlParser::FontStackPush() {
  if (FontDepth() >= kMaxFontDepth) {
    ++unpushedFonts_;
    return false;
  }
  auto font = std::make_unique<TMyFont>();
  font->AssignFont(TopFont());
  fontStack_.push_back(std::move(font));
  return true;
}

void THtmlParser::FontStackPop() {
  if (unpushedFonts_ > 0) {
    --unpushedFonts_;
    return;
  }
  if (FontDepth() > 1) fontStack_.pop_back();
}

void THtmlParser::EndLink() {
  if (linkOpen_) {
    currentLink_.ClearLink();
    linkOpen_ = false;
    FontStackPop();
  }
  if (currentSection_)
    currentSection_->StartLinkRun(symEndA, document_, nullptr, TopFont(), pendingStyle_,
                                  pendingShift_);
}

TTextAlign THtmlParser::ReadParagraphAlign() {
  if (Reader.Symbol == symEndP || !HasAttribute(attrALIGN)) return currentAlign_;
  std::string a = AttributeText(attrALIGN);
  for (char& c : a)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (a == "left") return taLeftAlign;
  if (a == "center") return taCenterAlign;
  if (a == "right") return taRightAlign;
  return currentAlign_;
}

std::string THtmlParser::AttributeText(THtmlSymbol Symbol) const {
  TAttribute* a = nullptr;
  return Reader.Attributes.FindAttribute(Symbol, a) ? a->Text : std::string();
}

bool THtmlParser::HasAttribute(THtmlSymbol Symbol) const {
  TAttribute* a = nullptr;
  return Reader.Attributes.FindAttribute(Symbol, a);
}

void THtmlParser::CloseSection() {
  if (currentSection_) currentCell_->AddSection(std::move(currentSection_));
  currentSection_.reset();
  anchorInSection_ = false;
}

void THtmlParser::OpenSection(std::unique_ptr<TSection> Section) {
  CloseSection();
  currentSection_ = std::move(Section);
  pendingShift_ = ssNormal;  // a new section starts unshifted
}

void THtmlParser::OpenSection(int32_t Level, TTextAlign Align) {
  OpenSection(std::make_unique<TSection>(Level, TopFont(), &currentLink_, Align, pendingStyle_));
}

void THtmlParser::EnsureSection(int32_t Level) {
  if (!currentSection_) OpenSection(Level, currentAlign_);
}

void THtmlParser::StartRun() {
  if (currentSection_)
    currentSection_->StartFontRun(document_, TopFont(), pendingStyle_, pendingShift_);
}

void THtmlParser::AddAnchor(const std::string& Name) {
  std::string upper = Name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  anchors_.AddObject(upper, currentSection_.get());
  anchorInSection_ = true;
}

void THtmlParser::SetStyle(plat::TFontStyles Style, bool On) {
  pendingStyle_ = On ? plat::TFontStyles(pendingStyle_ | Style)
                     : plat::TFontStyles(pendingStyle_ & ~Style);
}

}  // namespace hv
