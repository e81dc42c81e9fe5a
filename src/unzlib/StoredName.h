// An entry's stored name spelt as the host spells names: UTF-8. A writer
// marks a UTF-8 name with a flag, or gives a UTF-8 spelling beside the
// stored one (Info-ZIP's Unicode path field, which holds a checksum of the
// name it stands for). Otherwise the name is in the writer's code page: DOS
// and Windows tools write code page 437; tools of other systems write their
// own names as they are, which today is UTF-8. Every stored name thus has a
// spelling that file managers show, and no byte is lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace unz {

// `flags` and `madeBy` are the central record's general flags and
// "version made by"; `extra` is its extra field.
std::string HostEntryName(std::string_view stored, std::uint16_t flags, std::uint16_t madeBy, std::string_view extra);

// Code page 437 to UTF-8, every byte a character.
std::string Cp437ToUtf8(std::string_view text);
// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text);

}  // namespace unz
