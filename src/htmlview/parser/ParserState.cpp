/*
 * Holds the state shared by the parse builders: a stack of fonts, a record per start-tag kind of
 * which font each start tag pushed, the open link, and the section that receives running text.
 * Every pushed font gets a new serial, and a start tag records that serial, or 0 when it pushed
 * nothing. Its end tag looks the serial up and cuts the stack back below it, so an end tag pops
 * only its own start tag's font. Sections are closed into the current cell. Run reads the input
 * and Finish hands over the section still open.
 */
#include "htmlview/parser/ParserState.h"

#include <algorithm>

#include "htmlview/document/Cell.h"
#include "htmlview/document/SectionList.h"
#include "platform/sys/Ansi.h"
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
  Reader.KeepScriptText = static_cast<bool>(Document.OnScript);
  // The base font sits at index 0 with serial 1, and truncation never removes it.
  auto base = std::make_unique<TMyFont>();
  base->SetName(Document.FontName);
  base->SetColor(Document.FontColor);
  base->SetNominalSize(Document, 12);
  base->SetCharset(Document.CharSet);
  fontStack_.push_back(std::move(base));
  fontSerials_.push_back(nextFontSerial_++);
  currentSection_ = std::make_unique<TSection>(0, *fontStack_[0], nullptr, taLeftAlign);
}

THtmlParser::~THtmlParser() = default;

void THtmlParser::Run() {
  Reader.NextChar();
  Next();
  ParseBody(0, TStopSet());
}

void THtmlParser::Finish() { CloseSection(); }

// Scripts and the end tags of dropped blocks are consumed here, so callers only ever see a symbol
// they must handle.
void THtmlParser::Next() {
  Reader.NextSymbol();
  for (;;) {
    const THtmlSymbol s = Reader.Symbol;
    if (s == symSCRIPT) {
      // Wherever it stands, also between table rows or inside a SELECT, a
      // script's text goes to its handler and never into the page.
      ParseScript();
    } else if (droppedBlocks_ > 0 && (s == symEndCENTER || s == symEndDIV)) {
      // Each dropped CENTER or DIV waits for one end tag of either kind; once the count is back to
      // 0, such end tags reach the caller again.
      --droppedBlocks_;
    } else if (droppedTables_ > 0 && s == symEndTABLE) {
      --droppedTables_;
    } else if (droppedLists_ > 0 && kListEnd.Has(s)) {
      --droppedLists_;
    } else {
      return;
    }
    Reader.NextSymbol();
  }
}

// Searches from the top down; the font is gone once an enclosing end tag or a table has cut the
// stack below it.
int THtmlParser::FontIndexOf(uint64_t Serial) const {
  for (int i = FontDepth() - 1; i >= 0; --i)
    if (fontSerials_[size_t(i)] == Serial) return i;
  return -1;
}

void THtmlParser::PushFontCopy() {
  auto font = std::make_unique<TMyFont>();
  font->AssignFont(TopFont());
  fontStack_.push_back(std::move(font));
  fontSerials_.push_back(nextFontSerial_++);
}

bool THtmlParser::FontStackPush(TFontOwner Owner) {
  // At 25 fonts the start tag still gets a claim, one of 0, so its end tag later pops nothing.
  if (FontDepth() >= kMaxFontDepth) {
    ClaimNoFont(Owner);
    return false;
  }
  PushFontCopy();
  claims_[size_t(Owner)].push_back(fontSerials_.back());
  return true;
}

void THtmlParser::ClaimNoFont(TFontOwner Owner) { claims_[size_t(Owner)].push_back(0); }

void THtmlParser::FontStackPop(TFontOwner Owner) {
  std::vector<TFontClaim>& claims = claims_[size_t(Owner)];
  // Claims at or below the floor belong to start tags outside the current table; an end tag in a
  // cell cannot reach them.
  if (claims.size() <= claimFloor_[size_t(Owner)]) return;
  const TFontClaim pushed = claims.back();
  claims.pop_back();
  // A font that is gone was closed by an enclosing end tag: this end tag
  // has matched its start tag, and there is nothing left to close.
  if (pushed == 0) return;
  // Keeping `at` entries drops this font and everything above it. For example, with serials
  // [1,5,7] and claim 5, at is 1, so 5 and 7 go. Index 0 is never cut.
  if (const int at = FontIndexOf(pushed); at > 0) TruncateFonts(at);
}

void THtmlParser::TruncateFonts(int Depth) {
  const size_t keep = size_t(std::max(Depth, 1));
  if (fontStack_.size() <= keep) return;
  fontStack_.resize(keep);
  fontSerials_.resize(keep);
}

THtmlParser::TClaimCounts THtmlParser::ClaimCounts() const {
  TClaimCounts counts{};
  for (size_t k = 0; k < kFontOwnerKinds; ++k) counts[k] = claims_[k].size();
  return counts;
}

void THtmlParser::TruncateClaims(const TClaimCounts& Counts) {
  for (size_t k = 0; k < kFontOwnerKinds; ++k)
    if (claims_[k].size() > Counts[k]) claims_[k].resize(Counts[k]);
}

// The link's font is popped through its own claim. A new run always starts, so the text that
// follows is outside the link.
void THtmlParser::EndLink() {
  if (linkOpen_) {
    currentLink_.ClearLink();
    linkOpen_ = false;
    FontStackPop(TFontOwner::Link);
  }
  if (currentSection_)
    currentSection_->StartLinkRun(symEndA, document_, nullptr, TopFont(), pendingStyle_,
                                  pendingShift_);
}

bool THtmlParser::ReadAlign(TTextAlign& Align) const {
  TAttribute* a = nullptr;
  if (!Reader.Attributes.FindAttribute(attrALIGN, a)) return false;
  const std::string value = plat::AnsiLowerCase(a->Text);
  if (value == "left") Align = taLeftAlign;
  else if (value == "center") Align = taCenterAlign;
  else if (value == "right") Align = taRightAlign;
  else return false;
  return true;
}

TTextAlign THtmlParser::ReadParagraphAlign() {
  TTextAlign align = currentAlign_;
  // An end P carries no ALIGN of its own, so the current alignment stands.
  if (Reader.Symbol != symEndP) ReadAlign(align);
  return align;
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
  // The anchor flag described the section just handed over.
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

bool THtmlParser::InEmptyListItem() const {
  // Only an ordered or unordered item with no text yet counts as empty.
  return currentSection_ && currentSection_->TextLength == 0 &&
         (currentSection_->ListKind == lkOrdered || currentSection_->ListKind == lkUnordered);
}

void THtmlParser::KeepItemMarker() {
  if (InEmptyListItem()) currentSection_->EnsureNotEmpty();
}

void THtmlParser::StartRun() {
  if (currentSection_)
    currentSection_->StartFontRun(document_, TopFont(), pendingStyle_, pendingShift_);
}

void THtmlParser::AddAnchor(const std::string& Name) {
  // Looked up later in the same case mapping (see JumpToAnchor).
  anchors_.AddObject(plat::AnsiUpperCase(Name), currentSection_.get());
  anchorInSection_ = true;
}

void THtmlParser::SetStyle(plat::TFontStyles Style, bool On) {
  // The change reaches the text only when the next run starts.
  pendingStyle_ = On ? plat::TFontStyles(pendingStyle_ | Style)
                     : plat::TFontStyles(pendingStyle_ & ~Style);
}

}  // namespace hv
