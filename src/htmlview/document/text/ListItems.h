#pragma once
// The items of unordered, definition and ordered lists. They are text
// sections standing at their list's level, always left-aligned; the section
// draws their marker by its list kind.
#include "htmlview/document/text/Section.h"

namespace hv {

class TUListItem : public TSection {
 public:
  TUListItem(int32_t Level, const TMyFont& Font, const TUrlTarget* Target,
             plat::TFontStyles PendingStyle = 0);

  bool Plain = false;  // the list asked for no bullets

 protected:
  bool PlainMarker() const override { return Plain; }
};

// A term or definition: no marker.
class TDListItem : public TUListItem {
 public:
  TDListItem(int32_t Level, const TMyFont& Font, const TUrlTarget* Target,
             plat::TFontStyles PendingStyle = 0);
};

class TOListItem : public TUListItem {
 public:
  // NumberStyle: 'A', 'a', 'I', 'i', anything else decimal.
  TOListItem(int32_t Level, int32_t Number, char ANumberStyle, const TMyFont& Font,
             const TUrlTarget* Target, plat::TFontStyles PendingStyle = 0);

  void RefreshFonts() override;

  char NumberStyleChar;
  // The item's starting font; only ordered items draw their marker in a font.
  TMyFont ListFont;

 protected:
  char NumberStyle() const override { return NumberStyleChar; }
  const TMyFont* MarkerFont() const override { return &ListFont; }
};

}  // namespace hv
