#pragma once
// Attributes of the tag just read, filled by the reader and consumed by
// whoever builds from that tag.
#include <cstdint>
#include <string>

#include "htmlview/util/FreeList.h"
#include "htmlview/reader/HtmlSymbols.h"

namespace hv {

class TAttribute : public plat::TObject {
 public:
  TAttribute(THtmlSymbol symbol, int32_t number, std::string text)
      : Symbol(symbol), Number(number), Text(std::move(text)) {}

  THtmlSymbol Symbol;  // symUnknownAttribute when the name is not one we know
  int32_t Number;      // numeric reading of Text, when it is one
  std::string Text;    // raw value; empty for a bare attribute name
};

// A tag's attributes as the page gave them, in order and with repeats; owns them.
class TAttributeList : public TFreeList {
 public:
  TAttribute* Items(int index) const { return ItemAs<TAttribute>(index); }

  // The first attribute with the given code. Attribute is left untouched
  // when there is none.
  bool FindAttribute(THtmlSymbol symbol, TAttribute*& attribute) const;
};

}  // namespace hv
