// Building a table from its attributes, and turning its spans into a grid.
#include <algorithm>
#include <string>

#include "htmlview/document/ColorValue.h"
#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/reader/Attributes.h"
#include "platform/sys/Ansi.h"

namespace hv {

namespace {

// CELLPADDING and CELLSPACING above these limits are capped to them.
constexpr int32_t kMaxCellPadding = 50;
constexpr int32_t kMaxCellSpacing = 40;
constexpr int32_t kBorderSpacing = 2;  // a border needs room for the frames

// A filler holds a grid slot covered by a span: ColSpan 0, no content. Fillers to the right of a
// cell carry its row span; those below it carry 0.
std::unique_ptr<TCellObj> NewFillerCell(TSectionList* Document, int32_t RowSpan) {
  auto filler = std::make_unique<TCellObj>(Document, cvTop, nullptr);
  filler->ColSpan = 0;
  filler->RowSpan = RowSpan;
  return filler;
}

}  // namespace

ThtmlTable::ThtmlTable(TSectionList* ADocument, const TAttributeList* Attributes, TTextAlign AAlign,
                       TCell* AEnclosingCell, int32_t AListLevel)
    : Caption(std::make_unique<TCellObj>(ADocument, cvTop, nullptr)),
      Align(AAlign),
      ListLevel(std::clamp<int32_t>(AListLevel, 0, 255)),
      EnclosingCell(AEnclosingCell) {
  Document = ADocument;
  if (Attributes) {
    for (int i = 0; i < Attributes->Count(); ++i) {
      const TAttribute& a = *Attributes->Items(i);
      switch (a.Symbol) {
        // LEFT and RIGHT also float the table; CENTER does not, and any other value keeps AAlign.
        case attrALIGN:
          if (plat::SameText(a.Text, "CENTER")) {
            Align = taCenterAlign;
          } else if (plat::SameText(a.Text, "LEFT")) {
            Align = taLeftAlign;
            Floating = true;
          } else if (plat::SameText(a.Text, "RIGHT")) {
            Align = taRightAlign;
            Floating = true;
          }
          break;
        case attrBGCOLOR: {
          std::string text = a.Text;
          // HasBgColor follows the last parse, so an unreadable later BGCOLOR clears an earlier
          // one.
          HasBgColor = ParseColorValue(text, BgColor);
          break;
        }
        case attrBORDER:
          HasBorder = a.Number > 0;
          break;
        case attrCELLPADDING:
          // Negative values are ignored, leaving the current spacing.
          if (a.Number >= 0) CellPadding = std::min(a.Number, kMaxCellPadding);
          break;
        case attrCELLSPACING:
          if (a.Number >= 0) CellSpacing = std::min(a.Number, kMaxCellSpacing);
          break;
        case attrWIDTH:
          // A percentage is kept per mille: WIDTH="50%" gives 500. A percentage outside 1 to 100
          // sets the flag but leaves GivenWidth as it was.
          if (a.Text.find('%') != std::string::npos) {
            GivenWidthIsPerMille = true;
            if (a.Number >= 1 && a.Number <= 100) GivenWidth = a.Number * 10;
          } else {
            GivenWidth = ClampCoord(a.Number);
          }
          break;
        case attrBORDERCOLOR: {
          std::string text = a.Text;
          HasBorderColor = ParseColorValue(text, BorderColor);
          break;
        }
        case attrHSPACE:
          HSpace = SideSpaceOf(a.Number);
          break;
        default:
          break;
      }
    }
  }
  // Added after all attributes, so it comes on top of a capped spacing: 40 becomes 42.
  if (HasBorder) CellSpacing += kBorderSpacing;
}

ThtmlTable::~ThtmlTable() = default;

TCellList& ThtmlTable::AddRow(std::unique_ptr<TCellList> Row) {
  Rows.push_back(std::move(Row));
  return *Rows.back();
}

void ThtmlTable::RefreshFonts() {
  for (const auto& row : Rows)
    for (int c = 0; c < row->Count(); ++c) row->Items(c)->UpdateCellFonts();
  Caption->UpdateCellFonts();
}

void ThtmlTable::Normalize() {
  // Runs on every call, before the Normalized check, so a colour the enclosing cell gains later
  // still reaches the table.
  if (!HasBgColor && EnclosingCell && EnclosingCell->HasBgColor) {
    HasBgColor = true;
    BgColor = EnclosingCell->BgColor;
  }
  if (Normalized) return;
  // A grid that was found too wide stays so; normalising it again would
  // add the fillers a second time.
  if (tooManyColumns_) throw EProcessError(kTooManyColumns);
  // Marks the table so that every later call throws at once.
  auto fail = [this] {
    tooManyColumns_ = true;
    throw EProcessError(kTooManyColumns);
  };

  const int rows = RowCount();
  ColumnCount = 0;
  bool pixelWidth = false;
  for (const auto& rowPtr : Rows) {
    TCellList& row = *rowPtr;
    // Row colour is given before the table's, so a row's colour wins over the table's.
    if (row.HasBgColor)
      for (int c = 0; c < row.Count(); ++c) {
        TCell& cell = *row.Items(c)->Cell;
        if (!cell.HasBgColor) {
          cell.HasBgColor = true;
          cell.BgColor = row.BgColor;
        }
      }
    // Right to left, so fillers inserted after c never shift a cell still to be visited: ColSpan 3
    // at c inserts fillers at c+1 and c+2.
    for (int c = row.Count() - 1; c >= 0; --c) {
      TCellObj& obj = *row.Items(c);
      if (obj.GivenWidth > 0 && !obj.GivenWidthIsPerMille) pixelWidth = true;
      if (HasBgColor && !obj.Cell->HasBgColor) {
        obj.Cell->HasBgColor = true;
        obj.Cell->BgColor = BgColor;
      }
      // Fillers stop once the row is past the limit: the grid fails
      // anyway, and a huge COLSPAN must not allocate its cells first.
      for (int64_t k = 1; k < obj.ColSpan && row.Count() <= kMaxTableColumns; ++k)
        row.InsertCell(c + int(k), NewFillerCell(Document, obj.RowSpan));
    }
    ColumnCount = std::max(ColumnCount, int32_t(row.Count()));
  }
  HasPixelCellWidth = pixelWidth;
  // Row spans only add cells, so a grid too wide now stays too wide.
  if (ColumnCount > kMaxTableColumns) fail();

  // Column by column: a filler inserted at c shifts the later columns, which are walked
  // afterwards. Short rows below are padded with fillers up to c first.
  for (int32_t c = 0; c < ColumnCount; ++c) {
    for (int i = 0; i < rows; ++i) {
      TCellList& row = *Rows[i];
      if (c >= row.Count()) continue;
      TCellObj& obj = *row.Items(c);
      // A span is clipped to the rows left: RowSpan 5 in row 2 of 4 rows becomes 2.
      obj.RowSpan = std::min(obj.RowSpan, int32_t(rows - i));
      for (int k = i + 1; k < i + obj.RowSpan; ++k) {
        TCellList& below = *Rows[k];
        while (below.Count() < c) below.AddCell(NewFillerCell(Document, 0));
        below.InsertCell(c, NewFillerCell(Document, 0));
        // Checked after each insertion, so the rows stop growing at the limit.
        if (below.Count() > kMaxTableColumns) fail();
      }
    }
  }
  ColumnCount = 0;
  for (int i = 0; i < rows; ++i) {
    TCellList& row = *Rows[i];
    ColumnCount = std::max(ColumnCount, int32_t(row.Count()));
    // Cells pushed right of the columns walked above keep the span they
    // were given; none may reach past the last row.
    for (int c = 0; c < row.Count(); ++c) {
      TCellObj& obj = *row.Items(c);
      obj.RowSpan = std::min(obj.RowSpan, int32_t(rows - i));
    }
  }
  if (ColumnCount > kMaxTableColumns) fail();
  // Set only on success; a failure leaves it false with tooManyColumns_ set.
  Normalized = true;
}

}  // namespace hv
