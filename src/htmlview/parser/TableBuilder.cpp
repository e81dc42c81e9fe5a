// Reading a TABLE: rows, cells and the caption, each cell's content read
// by the body loop into the cell's own flow; fonts, links and styles are
// put back at every cell and after the table, so nothing leaks out of it.
#include <memory>
#include <string>

#include "htmlview/document/SectionList.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/parser/ParserState.h"
#include "platform/sys/Ansi.h"

namespace hv {

namespace {

const TStopSet kCellStop{symEndTABLE, symTD, symEndTD, symTR, symEndTR, symTH, symEndTH, symCAPTION, symEndCAPTION};

}  // namespace

uint8_t THtmlParser::ReadCellAlign() const {
  TTextAlign align = taLeftAlign;
  return ReadAlign(align) ? align : 0;
}

TCellVAlign THtmlParser::ReadCellVAlign(TCellVAlign Default) const {
  if (!HasAttribute(attrVALIGN)) return Default;
  const std::string a = plat::AnsiLowerCase(AttributeText(attrVALIGN));
  if (a == "top" || a == "baseline") return cvTop;
  if (a == "middle") return cvMiddle;
  if (a == "bottom") return cvBottom;
  return Default;
}

// What the builder of one table keeps while it reads.
struct THtmlParser::TTableBuild {
  std::unique_ptr<ThtmlTable> Table;
  TCell* Enclosing = nullptr;
  int FontDepth = 0;
  TTextAlign Align = taLeftAlign;
  plat::TFontStyles Style = 0;
  // The start tags open before the table, and how far back the end tags of
  // the enclosing table could reach.
  TClaimCounts Claims{};
  TClaimCounts OuterFloor{};
  std::unique_ptr<TCellList> Row;
  uint8_t RowAlign = 0;
  TCellVAlign RowVAlign = cvMiddle;
  std::unique_ptr<TCellObj> Cell;  // the cell being filled
};

void THtmlParser::RestoreTableFonts(TTableBuild& B) {
  if (linkOpen_) EndLink();
  TruncateFonts(B.FontDepth);
  TruncateClaims(B.Claims);
  pendingStyle_ = B.Style;
}

void THtmlParser::FinishTableCell(TTableBuild& B) {
  if (!B.Cell) return;
  CloseSection();
  if (!B.Row) B.Row = std::make_unique<TCellList>();
  B.Row->AddCell(std::move(B.Cell));
  currentCell_ = B.Enclosing;
}

void THtmlParser::FinishTableRow(TTableBuild& B) {
  FinishTableCell(B);
  if (B.Row) B.Table->AddRow(std::move(B.Row));
}

void THtmlParser::ParseTable(int32_t Level) {
  if (tableDepth_ >= kMaxTableDepth || depth_ >= kMaxBlockDepth) {
    // Too deep: the tag is dropped with its end tag; its cells join the
    // table around it.
    ++droppedTables_;
    Next();
    return;
  }
  TDepthGuard depth(depth_), tables(tableDepth_);
  KeepItemMarker();
  TTableBuild b;
  if (linkOpen_) EndLink();
  b.FontDepth = FontDepth();
  CloseSection();
  b.Enclosing = currentCell_;
  b.Align = currentAlign_;
  b.Style = pendingStyle_;
  b.Claims = ClaimCounts();
  b.OuterFloor = claimFloor_;
  claimFloor_ = b.Claims;
  b.Table = std::make_unique<ThtmlTable>(&document_, &Reader.Attributes, currentAlign_, b.Enclosing, Level);
  // Whatever happens from here, the table goes into the page as far as it
  // was read: anchors may already point into its cells.
  auto finish = [&] {
    RestoreTableFonts(b);
    FinishTableRow(b);
    currentCell_ = b.Enclosing;
    currentCell_->AddSection(std::move(b.Table));
    pendingStyle_ = b.Style;
    currentAlign_ = b.Align;
    claimFloor_ = b.OuterFloor;
  };
  try {
    Next();
    while (Reader.Symbol != symEndTABLE && Reader.Symbol != symEndOfInput) {
      const THtmlSymbol s = Reader.Symbol;
      switch (s) {
        case symTD:
        case symTH: {
          RestoreTableFonts(b);
          if (!b.Row) {
            b.Row = std::make_unique<TCellList>();
            b.RowAlign = 0;
            b.RowVAlign = cvMiddle;
          } else {
            FinishTableCell(b);
          }
          const bool head = s == symTH;
          currentAlign_ = b.RowAlign ? TTextAlign(b.RowAlign) : head ? taCenterAlign : taLeftAlign;
          SetStyle(plat::fsBold, head);
          if (const uint8_t own = ReadCellAlign()) currentAlign_ = TTextAlign(own);
          b.Cell = std::make_unique<TCellObj>(&document_, ReadCellVAlign(b.RowVAlign), &Reader.Attributes);
          currentCell_ = b.Cell->Cell.get();
          // Set before the cell's first symbol is read, so that text there
          // clears it as text anywhere does, and a later P is spaced the
          // same whatever the cell starts with.
          Reader.SpaceAdded = true;
          Reader.SkipBlanks();
          Next();
          ParseBody(0, kCellStop);
          break;
        }
        case symCAPTION:
          RestoreTableFonts(b);
          FinishTableCell(b);
          if (HasAttribute(attrALIGN)) b.Table->CaptionOnTop = plat::AnsiLowerCase(AttributeText(attrALIGN)) != "bottom";
          currentCell_ = b.Table->Caption->Cell.get();
          currentAlign_ = taCenterAlign;
          Next();
          ParseBody(0, kCellStop);
          CloseSection();
          currentCell_ = b.Enclosing;
          if (Reader.Symbol == symEndCAPTION) Next();
          break;
        case symTR:
          if (linkOpen_) EndLink();
          FinishTableRow(b);
          b.Row = std::make_unique<TCellList>();
          b.RowAlign = ReadCellAlign();
          b.RowVAlign = ReadCellVAlign(cvMiddle);
          ReadRowAttributes(*b.Row, &Reader.Attributes);
          Next();
          break;
        case symEndTR:
          if (linkOpen_) EndLink();
          FinishTableRow(b);
          Next();
          break;
        case symEndTD:
        case symEndTH:
          FinishTableCell(b);
          Next();
          break;
        case symText:
          // Text between the table's tags stands before the table.
          currentCell_ = b.Enclosing;
          ParseBody(0, kCellStop);
          CloseSection();
          break;
        default:
          Next();
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  Next();
}

}  // namespace hv
