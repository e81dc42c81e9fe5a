#pragma once
// Keyword tables of the HTML reader: tag names, attribute names and the
// character-entity names, each a plain table with a lookup.
#include <cstdint>
#include <span>
#include <string_view>

#include "htmlview/reader/HtmlSymbols.h"

namespace hv {

// Tag and attribute names are held upper-case and are never longer than this.
inline constexpr int kMaxKeywordLength = 12;
// Entity names are compared case-sensitively and are never longer than this.
inline constexpr int kMaxEntityLength = 6;

struct TTagEntry {
  std::string_view Name;
  THtmlSymbol Start;
  THtmlSymbol End;  // symUnknownTag when the tag has no end code
};

struct TAttributeEntry {
  std::string_view Name;
  THtmlSymbol Code;
};

struct TEntityEntry {
  std::string_view Name;
  unsigned char Char;  // Windows ANSI code page
};

std::span<const TTagEntry> TagTable();
std::span<const TAttributeEntry> AttributeTable();
std::span<const TEntityEntry> EntityTable();

// The code of an upper-cased tag name: its start code, or for an end tag its
// end code; symUnknownTag when the name is not in the table or the tag has no
// end code.
THtmlSymbol LookupTag(std::string_view upperName, bool endTag);

// The code of an upper-cased attribute name, or symUnknownAttribute.
THtmlSymbol LookupAttribute(std::string_view upperName);

// The character of an entity name (case-sensitive), or -1 when there is none.
int LookupEntity(std::string_view name);

}  // namespace hv
