#pragma once
// Free routines that serve the whole HTML viewer: integer minimum and
// maximum, document URLs as file paths, trimming, and the text and frame
// drawing helpers. None keeps state between calls; none reports an error.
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

// UrlToDosPath, with ServerRoot put in front of a result that begins with "\".
std::string UrlToServerPath(std::string_view URL, std::string_view ServerRoot);

// S without leading and trailing characters of code 32 or less.
std::string TrimBlanks(std::string_view S);
// The same, as a view into S.
std::string_view TrimBlanksView(std::string_view S);

}  // namespace hv
