/*
 * Constructors of the list-item sections, each setting its list kind on a left-aligned section;
 * definition and ordered items build on the unordered one. The ordered item keeps its number and
 * style, takes its number font from the first font run, and rebuilds that font from the document
 * defaults on refresh.
 */
#include "htmlview/document/text/ListItems.h"

#include "htmlview/document/SectionList.h"

namespace hv {

TUListItem::TUListItem(int32_t Level, const TMyFont& Font, const TUrlTarget* Target,
                       plat::TFontStyles PendingStyle)
    : TSection(Level, Font, Target, taLeftAlign, PendingStyle) {
  ListKind = lkUnordered;
}

TDListItem::TDListItem(int32_t Level, const TMyFont& Font, const TUrlTarget* Target,
                       plat::TFontStyles PendingStyle)
    : TUListItem(Level, Font, Target, PendingStyle) {
  ListKind = lkDefinition;
}

TOListItem::TOListItem(int32_t Level, int32_t Number, char ANumberStyle, const TMyFont& Font,
                       const TUrlTarget* Target, plat::TFontStyles PendingStyle)
    : TUListItem(Level, Font, Target, PendingStyle), NumberStyleChar(ANumberStyle) {
  ListNumber = Number;
  ListKind = lkOrdered;
  ListFont.AssignFont(FontRuns.Items(0)->RunFont());
}

void TOListItem::RefreshFonts() {
  if (Document) ListFont.ResetFromDefaults(*Document, Document->FontColor);
  TSection::RefreshFonts();
}

}  // namespace hv
