#pragma once
// Internal: the drive map and current folder shared by the path and file
// routines. Not for use outside the system layer.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

// The names between the separators ("\" or "/") of a path; empty ones are dropped.
std::vector<std::string> PathComponents(std::string_view path);

// Current folder of a drive ('C'), or of the current drive for 0, as an
// expanded Windows path without trailing "\" (a root keeps it: "C:\").
std::string CurrentDirOf(char drive);
// Record a new current folder (already expanded and checked).
void SetCurrentDirState(const std::string& dir);
// The host path of a Windows path and whether the drive's root folder exists.
bool DriveRootExists(char drive);
// Write all bytes to a descriptor; 0 or the error number.
int WriteAll(int fd, const void* data, size_t size);
// Replace a host file with new content, all or nothing: the bytes go to a new
// file beside it that is renamed over it when complete. With keepLink a
// symbolic link at host stays and its target is replaced instead; without it
// the link itself is replaced. 0 or the error number.
int ReplaceHostFile(const std::string& host, const void* data, size_t size, bool keepLink = false);

}  // namespace plat::detail
