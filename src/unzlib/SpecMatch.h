// File specs of an extraction: which entries to take when specs are given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace unz {

// "*" and "?" wildcards, letters without regard to case, "/" and "\" alike.
// A spec without a folder part is matched against the entry's last part.
bool MatchesSpec(std::string_view spec, std::string_view entryName);

// True when `specs` is empty or one of them matches.
bool MatchesAnySpec(const std::vector<std::string>& specs, std::string_view entryName);

}  // namespace unz
