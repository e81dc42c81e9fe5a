#pragma once
// Windows paths inside the system, host paths at the file boundary.
//
// A drive map names the host folder behind each drive letter. By default
// C: is the user's home folder and Z: is /; the setting KELVARO_DRIVES
// ("C=/srv/c;D=/media/cd") replaces the whole map. An unmapped drive is
// inaccessible, UNC paths (\\server\share) are refused, ".." never climbs
// above a drive's root, and existing names are found without regard to case
// (an exact match wins). Windows paths are Windows-1252, host paths UTF-8.
#include <map>
#include <string>
#include <string_view>

namespace plat {

// ---- Drive map -------------------------------------------------------------

// Letter (upper case) -> host folder (absolute, without trailing "/" unless "/").
using DriveMapTable = std::map<char, std::string>;

// The map in force (read from KELVARO_DRIVES on first use).
DriveMapTable GetDriveMap();
// Replace the map from a text in the KELVARO_DRIVES syntax; an empty text
// restores the default map. Entries that are not "<letter>=<absolute path>"
// are ignored. The current folder moves to a mapped drive when its drive
// left the map.
void SetDriveMap(std::string_view spec);
// Forget the map and the current folder, so that the next use reads
// KELVARO_DRIVES and the host's current folder again (for tests).
void ResetDriveMap();
// Host folder of a drive letter, or empty when the drive is not mapped.
std::string DriveRoot(char letter);

// ---- Conversion ------------------------------------------------------------

// Result of a conversion: the path, or an error number (Errors.h) saying why
// there is none: ERROR_INVALID_DRIVE (unmapped drive), ERROR_BAD_NETPATH (UNC),
// ERROR_INVALID_NAME (a character not allowed in a name or not valid in the
// other side's encoding), ERROR_FILENAME_EXCED_RANGE (a name over 255 chars),
// ERROR_PATH_NOT_FOUND (empty path, host path outside every drive).
struct PathResult {
  std::string path;
  int error = 0;
  explicit operator bool() const { return error == 0; }
};

// Host path for a Windows path (relative paths are taken from the current
// folder). Existing names are matched without regard to case; the rest of the
// path is kept as written.
PathResult HostPath(std::string_view windowsPath);
// Windows path for a host path: the drive whose root is the longest prefix.
PathResult WindowsPath(std::string_view hostPath);

// ---- Names -----------------------------------------------------------------

// Absolute form of a name: relative to the current folder, "/" read as "\",
// "." and ".." resolved (never above the root), doubled "\" folded. A trailing
// "\" stays. UNC names keep their server and share.
std::string ExpandFileName(std::string_view name);
// Everything up to and including the last "\" or ":".
std::string ExtractFilePath(std::string_view name);
// ExtractFilePath without its trailing "\" (unless that is the root's).
std::string ExtractFileDir(std::string_view name);
// Everything after the last "\" or ":".
std::string ExtractFileName(std::string_view name);
// From the last "." of the name part on (".exe"); empty when none.
std::string ExtractFileExt(std::string_view name);
// Drive part: "C:" or "\\server\share"; empty when none.
std::string ExtractFileDrive(std::string_view name);
std::string ChangeFileExt(std::string_view name, std::string_view ext);
std::string IncludeTrailingBackslash(std::string_view path);
std::string ExcludeTrailingBackslash(std::string_view path);
bool IsPathDelimiter(std::string_view s, size_t index);

// ---- The running program ---------------------------------------------------

// ParamStr(0): the running program's path as a Windows path ("Z:\...\Install").
std::string ParamStr(int index);
int ParamCount();
// Record the command line (main calls this; ParamStr(0) works without it).
void SetCommandLine(int argc, char** argv);
// Windows path ending in "\" for an absolute host folder. A folder that the
// map does not reach (outside every drive, or with a name that a Windows path
// cannot hold: a letter outside the code page, "?", "\") gets a drive of its
// own, as a medium has: the last free letter is mapped to it. ERROR_PATH_NOT_FOUND
// for a relative host path and when every letter is taken.
PathResult WindowsFolder(std::string_view hostFolder);
// The running program's host path and folder; empty when they cannot be read.
std::string HostProgramPath();
std::string HostProgramFolder();
// The running program's path and its folder ending in "\" (see WindowsFolder);
// empty when the folder has no Windows path.
std::string ProgramPath();
std::string ProgramFolder();

}  // namespace plat
