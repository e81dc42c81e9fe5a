/*
 * Searches a tag's attributes in order and returns the first one that has the requested symbol.
 */
#include "htmlview/reader/Attributes.h"

namespace hv {

bool TAttributeList::FindAttribute(THtmlSymbol symbol, TAttribute*& attribute) const {
  for (int i = 0; i < Count(); ++i) {
    TAttribute* a = Items(i);
    // Null entries are skipped.
    if (a != nullptr && a->Symbol == symbol) {
      attribute = a;
      return true;
    }
  }
  return false;
}

}  // namespace hv
