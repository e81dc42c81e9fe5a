#pragma once
// Stateless helpers used all over the HTML viewer: min/max, turning links
// into local paths, and trimming.
#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

inline int32_t Min(int32_t A, int32_t B) { return A < B ? A : B; }
inline int32_t Max(int32_t A, int32_t B) { return B < A ? A : B; }

// Decodes %XX escapes (stopping for good at the first malformed one); a text
// with "/" is then taken as a URL: lower-cased, its file scheme removed, "|"
// turned into ":" and "/" into "\".
std::string UrlToDosPath(std::string_view URL);

// As UrlToDosPath, but rooted links resolve inside ServerRoot.
std::string UrlToServerPath(std::string_view URL, std::string_view ServerRoot);

// Strips blanks and control characters at both ends.
std::string TrimBlanks(std::string_view S);
// The same, as a view into S.
std::string_view TrimBlanksView(std::string_view S);

}  // namespace hv
