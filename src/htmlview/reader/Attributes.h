#pragma once
// One attribute of the last tag read, and the list of them that the reader
// fills and the builders and model constructors read.
#include <cstdint>
#include <string>

#include "htmlview/util/FreeList.h"
#include "htmlview/reader/HtmlSymbols.h"

namespace hv {

class TAttribute : public plat::TObject {
 public:
  TAttribute(THtmlSymbol symbol, int32_t number, std::string text)
      : Symbol(symbol), Number(number), Text(std::move(text)) {}

  THtmlSymbol Symbol;  // symUnknownAttribute for a name not in the table
  int32_t Number;      // the value read as an integer (see the reader)
  std::string Text;    // the value as written; empty without a value
};

// The attributes of one tag in the order written, duplicates kept; owns them.
class TAttributeList : public TFreeList {
 public:
  TAttribute* Items(int index) const { return ItemAs<TAttribute>(index); }

  // The first attribute with the given code. Attribute is left untouched
  // when there is none.
  bool FindAttribute(THtmlSymbol symbol, TAttribute*& attribute) const;
};

}  // namespace hv
