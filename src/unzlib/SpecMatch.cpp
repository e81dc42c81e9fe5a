/*
 * Chooses archive entries by file specs: MatchesAnySpec tries each spec through MatchesSpec, which
 * cuts the entry to its last part for a spec without folders before the wildcard match.
 */
#include "unzlib/SpecMatch.h"

#include <cctype>

namespace unz {
namespace {

char Fold(char c) {
  if (c == '\\') return '/';
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Iterative wildcard match with one backtrack point: linear in practice and
// free of recursion on hostile patterns.
bool Wildcard(std::string_view pat, std::string_view text) {
  // starP and starT keep the last '*' and where its match began. On a mismatch the star takes one
  // more character: '*.c' against 'a.b.c' retries from 1, then 2 and 3, until '.c' lines up.
  std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pat.size() && pat[p] == '*') {
      starP = p++;
      starT = t;
    } else if (p < pat.size() && (pat[p] == '?' || Fold(pat[p]) == Fold(text[t]))) {
      ++p;
      ++t;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

}  // namespace

bool MatchesSpec(std::string_view spec, std::string_view entryName) {
  if (spec.find_first_of("/\\") == std::string_view::npos) {
    const std::size_t cut = entryName.find_last_of("/\\");
    if (cut != std::string_view::npos) entryName = entryName.substr(cut + 1);
  }
  return Wildcard(spec, entryName);
}

bool MatchesAnySpec(const std::vector<std::string>& specs, std::string_view entryName) {
  // An empty list selects every entry.
  if (specs.empty()) return true;
  for (const std::string& s : specs)
    if (MatchesSpec(s, entryName)) return true;
  return false;
}

}  // namespace unz
