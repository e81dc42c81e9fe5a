#pragma once
// Whether a name that the unzip library reported stays inside the target
// folder, and where it then lies on the host. Setting aside, deleting and
// putting back go by this one answer. The name is taken as written, part by
// part ("\" and "/" both part it): the library wrote exactly that name, so no
// other spelling of it is looked for; a ".." part or a NUL anywhere puts it
// outside, whatever follows.
#include <string>
#include <string_view>

namespace inst {

// Host path of `name` below `hostFolder` (a host path without trailing "/");
// empty when the name does not stay inside it or names the folder itself.
std::string HostPathInside(std::string_view hostFolder, std::string_view name);

}  // namespace inst
