#pragma once
// Text of the system is 8-bit Windows-1252. These helpers convert it to and
// from the host's UTF-8 and compare it without regard to case.
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// UTF-8 for a Windows-1252 text; nullopt when it holds a byte that has no
// character in the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<std::string> Cp1252ToUtf8(std::string_view text);
// Windows-1252 for a UTF-8 text; nullopt when it is not valid UTF-8 or holds a
// character the code page does not have.
std::optional<std::string> Utf8ToCp1252(std::string_view text);
// The same for showing a text: a character the code page does not have, and
// a byte that does not belong to a UTF-8 character, become '?'.
std::string Utf8ToCp1252Lossy(std::string_view text);
// UTF-16 (little-endian code units) of a Windows-1252 text; undefined bytes map
// to themselves.
std::u16string Cp1252ToUtf16(std::string_view text);
// Windows-1252 of UTF-16 code units; a unit the code page lacks becomes '?'.
std::string Utf16ToCp1252(std::u16string_view text);

// Upper and lower case of the code page's letters (ASCII and the accented ones).
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);
bool AnsiSameText(std::string_view a, std::string_view b);
// ASCII-only forms, as the library's UpperCase and SameText have them; the
// character forms are constexpr so that tables built at compile time share them.
constexpr char AsciiUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);

// Blanks and control characters (<= ' ') removed at both ends.
std::string Trim(std::string_view text);

}  // namespace plat
