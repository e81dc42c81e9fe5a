#pragma once
// The state of one parse: the reader, the document being filled, the font
// stack that carries the current font through nested tags, the open link,
// and the section that receives running text. The builders of inline
// content, blocks and head elements are its members, one file each.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "htmlview/document/MyFont.h"
#include "htmlview/document/TextAlign.h"
#include "htmlview/document/UrlTarget.h"
#include "htmlview/document/FontRuns.h"
#include "htmlview/document/tables/CellObj.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/reader/HtmlReader.h"

namespace hv {

class TCell;
class TFormControlObj;
class TListBoxFormControlObj;
class TTextAreaFormControlObj;
class ThtmlForm;

// Fonts the stack holds at most, the base font included.
inline constexpr int kMaxFontDepth = 25;
// Lists and CENTER/DIV blocks open at once at most; deeper start tags are
// dropped (and their end tags with them), so hostile nesting cannot exhaust
// the stack.
inline constexpr int kMaxBlockDepth = 64;
// Tables nested in table cells at most; a deeper TABLE is dropped with its
// end tag, its cells joining the table around it.
inline constexpr int kMaxTableDepth = 64;

// Counts an open list, block or table for as long as it is being read.
class TDepthGuard {
 public:
  explicit TDepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~TDepthGuard() { --depth_; }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

 private:
  int& depth_;
};

// The symbols at which a builder stops and hands back to the one that called
// it; each passes its own stops down with the ones it was given.
class TStopSet {
 public:
  constexpr TStopSet() = default;
  constexpr TStopSet(std::initializer_list<THtmlSymbol> symbols) {
    for (THtmlSymbol s : symbols) bits_[s] = true;
  }
  constexpr bool Has(THtmlSymbol s) const { return bits_[s]; }
  constexpr TStopSet operator+(const TStopSet& other) const {
    TStopSet r = *this;
    for (int i = 0; i <= kHighestSymbol; ++i) r.bits_[i] = r.bits_[i] || other.bits_[i];
    return r;
  }

 private:
  bool bits_[kHighestSymbol + 1] = {};
};

// The end tags of lists: a list ends at any of them, whatever kind it is.
inline constexpr TStopSet kListEnd{symEndOL, symEndUL, symEndDIR, symEndMENU, symEndDL, symEndBLOCKQUOTE};

// The kinds of start tag that push a font, each popped only by its own end tag.
enum class TFontOwner : uint8_t { Font, Big, Small, Tt, Code, Kbd, Samp, Address, Heading, Link, Pre };
inline constexpr size_t kFontOwnerKinds = size_t(TFontOwner::Pre) + 1;

class THtmlParser {
 public:
  THtmlParser(TSectionList& Document, plat::TStrings& AnchorList, const TIncludeType& Include,
              const TSoundType& Sound, const TMetaType& Meta);
  ~THtmlParser();
  THtmlParser(const THtmlParser&) = delete;
  THtmlParser& operator=(const THtmlParser&) = delete;

  // Reads the whole source the reader was given, then hands the section
  // still open to its cell.
  void Run();
  // The section still being filled goes to its cell; called once at the end,
  // also when parsing failed.
  void Finish();

  THtmlReader Reader;
  TParsedHead Head;

  // --- font stack and links (ParserState.cpp) ---
  // A copy of the top font goes on top for a start tag of the given kind;
  // false when the stack is full. Either way the start tag is remembered, so
  // that its end tag pops what it pushed and nothing else.
  bool FontStackPush(TFontOwner Owner);
  // Remembers a start tag that pushes no font, so that its end tag pops none.
  void ClaimNoFont(TFontOwner Owner);
  // The end tag of the given kind matches the latest of its start tags that
  // no end tag has matched yet and pops that start tag's font, with whatever
  // was pushed above it and left open. Nothing is popped when that start tag
  // pushed no font or an enclosing end tag has closed it already: an end tag
  // never reaches past its own start tag to an older one.
  void FontStackPop(TFontOwner Owner);
  TMyFont& TopFont() { return *fontStack_.back(); }
  int FontDepth() const { return static_cast<int>(fontStack_.size()); }
  void EndLink();
  TTextAlign ReadParagraphAlign();
  // ALIGN=left, center or right of the current tag; false, Align untouched,
  // without one of them.
  bool ReadAlign(TTextAlign& Align) const;

  // --- inline content (InlineContent.cpp) ---
  static int FindSizeIndex(bool InPre, int32_t Points);
  bool ApplyBigSmall(THtmlSymbol Symbol, bool InPre);
  bool ApplyFontTag(THtmlSymbol Symbol, bool InPre);
  // False, with nothing consumed, when the symbol is no content.
  bool ParseContentSymbol(int32_t Level);

  // --- blocks (BlockStructure.cpp) ---
  void ParseBody(int32_t Level, const TStopSet& StopSet);
  void ParseList(int32_t Level, THtmlSymbol ListSymbol, const TStopSet& StopSet);
  // A list met inside a block; past the depth cap its start tag is dropped.
  void ParseNestedList(int32_t Level, THtmlSymbol ListSymbol, const TStopSet& StopSet);
  void ParsePre(int32_t Level);

  // --- head elements and scripts (HeadElements.cpp) ---
  void ParseTitle();
  void ParseBase();
  void ParseSound();
  void ParseMeta();
  // Called with SCRIPT current; returns with its end tag current.
  void ParseScript();

  // --- tables (TableBuilder.cpp) ---
  // Reads the table and what follows up to its end tag; the table joins
  // the current cell when it ends, also at the end of the input.
  void ParseTable(int32_t Level);
  // ALIGN of the current tag as an alignment, 0 without a known one.
  uint8_t ReadCellAlign() const;
  TCellVAlign ReadCellVAlign(TCellVAlign Default) const;

  // --- forms and maps (FormContent.cpp) ---
  // The control of an INPUT, SELECT or TEXTAREA joins the pending form (a
  // form of its own when none is open) and stands in the current section.
  TFormControlObj* InsertFormControl(THtmlSymbol Symbol);
  void ParseFormControl(int32_t Level);
  void ParseSelect(TListBoxFormControlObj& Control);
  void ParseTextArea(TTextAreaFormControlObj& Control);
  // Called with MAP current; returns with its end tag current, the text
  // after it still unread.
  void ParseMap();

 private:
  // The next symbol, with scripts read and end tags of dropped over-deep
  // blocks and lists swallowed.
  void Next();
  // The current section goes to the current cell (none is fine).
  void CloseSection();
  // Closes the current section and opens a new text section.
  void OpenSection(int32_t Level, TTextAlign Align);
  void OpenSection(std::unique_ptr<TSection> Section);
  void EnsureSection(int32_t Level);
  void StartRun();
  void AddAnchor(const std::string& Name);
  void SetStyle(plat::TFontStyles Style, bool On);
  // Style changes shared by running text and PRE; false for other symbols.
  bool ApplyStyleSymbol(THtmlSymbol Symbol);
  // FORM and its end tag; false for other symbols.
  bool ApplyFormTag(THtmlSymbol Symbol);
  void ParagraphBreak(int32_t Level);
  void LineBreak(int32_t Level);
  void OpenLink(std::string_view Url, std::optional<std::string_view> Target);
  void ParseAnchorTag(int32_t Level);
  void HeadingStart(int32_t Level);
  void HeadingEnd();
  void ParseBodyTag(int32_t Level);
  // HR: closes the current section and adds its rule.
  void AddRule();
  // CENTER or DIV; false when something other than its end tag ended it
  // (that symbol is current then). Past the depth cap the tag is dropped.
  bool ParseAlignBlock(int32_t Level, const TStopSet& StopSet);
  // The current section is a list item that holds nothing yet: a block that
  // starts there must not leave the item empty, or its marker is lost.
  bool InEmptyListItem() const;
  // Before a block that cannot start inside an item: an empty item keeps
  // its marker on a line of its own.
  void KeepItemMarker();
  struct TPreLine;
  void PreNewLine(int32_t Level, TPreLine& Line);
  void PreSymbol(int32_t Level, TPreLine& Line, bool& Done);
  struct TTableBuild;
  void RestoreTableFonts(TTableBuild& Build);
  void FinishTableCell(TTableBuild& Build);
  void FinishTableRow(TTableBuild& Build);
  std::string AttributeText(THtmlSymbol Symbol) const;
  bool HasAttribute(THtmlSymbol Symbol) const;

  TSectionList& document_;
  plat::TStrings& anchors_;
  TSoundType sound_;
  TMetaType meta_;

  // A start tag that may push a font, as its end tag finds it: the serial
  // of the font it pushed, 0 for none. It is still open while that font is
  // on the stack.
  using TFontClaim = uint64_t;
  using TClaimCounts = std::array<size_t, kFontOwnerKinds>;
  // The stack position of the font with this serial, -1 when it is gone.
  int FontIndexOf(uint64_t Serial) const;
  void PushFontCopy();
  // Fonts above the given depth go; the base font always stays.
  void TruncateFonts(int Depth);
  TClaimCounts ClaimCounts() const;
  void TruncateClaims(const TClaimCounts& Counts);

  std::vector<std::unique_ptr<TMyFont>> fontStack_;
  std::vector<uint64_t> fontSerials_;  // beside fontStack_, one each
  uint64_t nextFontSerial_ = 1;
  std::array<std::vector<TFontClaim>, kFontOwnerKinds> claims_;
  // Inside a table the start tags from before it are out of reach of the
  // end tags in its cells: their fonts lie below what the cells put back.
  TClaimCounts claimFloor_{};
  TUrlTarget currentLink_;
  bool linkOpen_ = false;
  std::unique_ptr<TSection> currentSection_;
  // An A NAME points at the current section, which must therefore never be
  // dropped.
  bool anchorInSection_ = false;
  // Only the first BODY tag drops the text before it (what a page's head
  // left behind); a later one keeps the text that stands before it.
  bool bodyTagRead_ = false;
  TCell* currentCell_;
  TTextAlign currentAlign_ = taLeftAlign;
  int32_t baseFontSize_ = 3;
  plat::TFontStyles pendingStyle_ = 0;
  TScriptShift pendingShift_ = ssNormal;
  // The form that new controls join, from FORM to /FORM; nil outside.
  ThtmlForm* pendingForm_ = nullptr;

  int depth_ = 0;  // lists and CENTER/DIV blocks open
  // Over-deep start tags dropped and still waiting for their end tags.
  int64_t droppedBlocks_ = 0;
  int64_t droppedLists_ = 0;
  int tableDepth_ = 0;  // tables open
  int64_t droppedTables_ = 0;
};

}  // namespace hv
