/*
 * Reads a table cell's and a row's attributes into the fields the table layout uses, ignoring any
 * others.
 */
#include "htmlview/document/tables/CellObj.h"

#include <string>

#include "htmlview/document/ColorValue.h"
#include "htmlview/document/DocNumbers.h"
#include "htmlview/reader/Attributes.h"

namespace hv {

// The cell of sections is made before the loop, so BGCOLOR can write into it.
TCellObj::TCellObj(TSectionList* Document, TCellVAlign AVAlign, const TAttributeList* Attributes)
    : VAlign(AVAlign), Cell(std::make_unique<TCell>(Document)) {
  if (!Attributes) return;
  for (int i = 0; i < Attributes->Count(); ++i) {
    const TAttribute& a = *Attributes->Items(i);
    switch (a.Symbol) {
      case attrBGCOLOR: {
        std::string text = a.Text;
        Cell->HasBgColor = ParseColorValue(text, Cell->BgColor);
        break;
      }
      // Spans of 1 or less keep 1, so the page never makes a filler.
      case attrCOLSPAN:
        if (a.Number > 1) ColSpan = a.Number;
        break;
      case attrROWSPAN:
        if (a.Number > 1) RowSpan = a.Number;
        break;
      case attrWIDTH:
        if (a.Text.find('%') != std::string::npos) {
          // Percentages 1 to 100 become per-mille, e.g. 50% gives 500; others are ignored.
          if (a.Number >= 1 && a.Number <= 100) {
            GivenWidth = a.Number * 10;
            GivenWidthIsPerMille = true;
          }
        } else if (a.Number > 0) {
          // Pixel widths must be positive and are clamped.
          GivenWidth = ClampPixels(a.Number);
          GivenWidthIsPerMille = false;
        }
        break;
      case attrHEIGHT:
        GivenHeight = ClampCoord(a.Number);
        break;
      default:
        break;
    }
  }
}

TCellObj::~TCellObj() = default;

void TCellObj::UpdateCellFonts() { Cell->UpdateSectionFonts(); }

void ReadRowAttributes(TCellList& Row, const TAttributeList* Attributes) {
  if (!Attributes) return;
  for (int i = 0; i < Attributes->Count(); ++i) {
    const TAttribute& a = *Attributes->Items(i);
    if (a.Symbol != attrBGCOLOR) continue;
    std::string text = a.Text;
    // The last BGCOLOR decides; one that ParseColorValue rejects clears HasBgColor.
    Row.HasBgColor = ParseColorValue(text, Row.BgColor);
  }
}

}  // namespace hv
