#pragma once
// Where a file name or link ends and its anchor begins. "#" is allowed in
// folder and file names, so it starts an anchor only where the text before
// it names the file.
#include <cstddef>
#include <functional>
#include <string_view>

namespace hv {

// An anchor name is kept to this many characters, its "#" not counted.
inline constexpr size_t kMaxAnchorLength = 255;

// The place of the "#" that starts the anchor of Text, npos for none.
// NamesFile tells whether a text (Text whole or a part before a "#") names
// an existing file. Text that does is taken whole; else the longest part
// before a "#" that does; failing both, an anchor can only follow the
// file's own name, after the last folder separator.
size_t AnchorStart(std::string_view Text, const std::function<bool(std::string_view)>& NamesFile);

}  // namespace hv
