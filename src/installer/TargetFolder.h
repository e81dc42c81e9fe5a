#pragma once
// The target folder in the one form that the whole installation works with:
// the path label shows it, the folder walk makes it, the cleanup's records
// and the protection of the user's files name it, and the archive is unpacked
// into it. It is made from what the user typed as Windows keeps a name:
// blanks around each name and dots at its end go, "." and empty names
// (doubled "\") go, ".." steps back one folder but never above the drive, and
// "/" parts names as "\" does. The result is the drive, a "\", and each name
// followed by "\" ("C:\Spiele\Kelvaro_4762\").
#include <string>
#include <string_view>

namespace inst {

// The target folder of a typed path; a text that does not begin with a drive
// ("C:") is only given its trailing "\", and HasDrive tells it apart.
std::string TargetFolderOf(std::string_view typed);

// Whether a path begins with a drive letter, a colon and "\".
bool HasDrive(std::string_view path);

}  // namespace inst
