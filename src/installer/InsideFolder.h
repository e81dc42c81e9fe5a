#pragma once
// Whether a name resolves to a place inside a folder. The cleanup joins the
// names the unzip library reported to the target folder; a reported name that
// climbs out of it ("..\..\x") must never make the cleanup delete there.
#include <string_view>

namespace inst {

// True when path, made absolute with "." and ".." resolved, lies below folder
// (not the folder itself). Names are compared without regard to case, as the
// file system finds them.
bool ResolvesInside(std::string_view folder, std::string_view path);

}  // namespace inst
