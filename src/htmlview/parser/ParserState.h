#pragma once
// The state of one parse: the reader, the document being filled, the font
// stack that carries the current font through nested tags, the open link,
// and the section that receives running text. The builders of inline
// content, blocks and head elements are its members, one file each.
#include <cstdint>
#include <memory>
#include <string>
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

// Codes of the stop sets handed from one builder down to the next.
class TSymbolSet {
 public:
  TSymbolSet() = default;
  TSymbolSet(std::initializer_list<THtmlSymbol> symbols) {
    for (THtmlSymbol s : symbols) bits_[s] = true;
  }
  bool Has(THtmlSymbol s) const { return bits_[s]; }
  TSymbolSet operator+(const TSymbolSet& other) const {
    TSymbolSet r = *this;
    for (int i = 0; i <= kHighestSymbol; ++i) r.bits_[i] = r.bits_[i] || other.bits_[i];
    return r;
  }

 private:
  bool bits_[kHighestSymbol + 1] = {};
};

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
  bool FontStackPush();
  void FontStackPop();
  TMyFont& TopFont() { return *fontStack_.back(); }
  int FontDepth() const { return static_cast<int>(fontStack_.size()); }
  void EndLink();
  TTextAlign ReadParagraphAlign();

  // --- inline content (InlineContent.cpp) ---
  static int FindSizeIndex(bool InPre, int32_t Points);
  bool ApplyBigSmall(THtmlSymbol Symbol, bool InPre);
  bool ApplyFontTag(THtmlSymbol Symbol, bool InPre);
  // False, with nothing consumed, when the symbol is no content.
  bool ParseContentSymbol(int32_t Level);

  // --- blocks (BlockStructure.cpp) ---
  void ParseBody(int32_t Level, const TSymbolSet& StopSet);
  void ParseList(int32_t Level, THtmlSymbol ListSymbol, const TSymbolSet& StopSet);
  // A list met inside a block; past the depth cap its start tag is dropped.
  void ParseNestedList(int32_t Level, THtmlSymbol ListSymbol, const TSymbolSet& StopSet);
  void ParsePre(int32_t Level);

  // --- head elements and scripts (HeadElements.cpp) ---
  void ParseTitle();
  void ParseBase();
  void ParseSound();
  void ParseMeta();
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
  void ParseMap();

 private:
  // The next symbol, with end tags of dropped over-deep blocks and lists
  // swallowed.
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
  void ParagraphBreak(int32_t Level);
  void LineBreak(int32_t Level);
  void OpenLinkFromTag();
  void ParseAnchorTag(int32_t Level);
  void HeadingStart(int32_t Level);
  void HeadingEnd();
  void ParseBodyTag(int32_t Level);
  void ParseAlignBlock(int32_t Level, const TSymbolSet& StopSet);
  void PreNewLine(int32_t Level, std::string& Pending);
  void PreSymbol(int32_t Level, std::string& Pending, bool& Done);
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

  std::vector<std::unique_ptr<TMyFont>> fontStack_;
  // Start tags whose font push was refused or pushed nothing: the next end
  // tags that would pop consume these first, so each pops only what its own
  // start tag pushed.
  int64_t unpushedFonts_ = 0;
  TUrlTarget currentLink_;
  bool linkOpen_ = false;
  std::unique_ptr<TSection> currentSection_;
  // An A NAME points at the current section, which must therefore never be
  // dropped.
  bool anchorInSection_ = false;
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
