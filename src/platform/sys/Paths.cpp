/*
 * Translates between drive-letter paths and host paths through one process-wide State that a mutex
 * guards: the drive map, the current drive, a current folder per drive and the recorded command
 * line. EnsureLoaded fills the state lazily from the environment and the host working folder, and
 * functions ending in Locked expect the caller to hold the mutex already. HostPath expands a name
 * with ExpandLocked, takes the drive root and walks the components, matching existing entries
 * case-insensitively with FindEntry. WindowsPathLocked goes the other way by matching the longest
 * root. The Extract helpers and the other name functions below them work on strings only and touch
 * neither the state nor the lock.
 */
#include "platform/sys/Paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/sys/Ansi.h"
#include "platform/sys/Errors.h"
#include "platform/sys/PathState.h"

namespace plat {
namespace {

// Longest name component in bytes. ValidName checks it on the Windows-1252 text, and HostPath
// checks it again after conversion to UTF-8, where one character may take several bytes.
constexpr size_t kMaxName = 255;

// ResetDriveMap clears loaded so that the next use reloads the state. Each dirs entry is a full
// folder such as "C:\work", with a trailing "\" only at a root ("C:\"). A drive with no entry
// reads as its root.
struct State {
  std::mutex mutex;
  bool loaded = false;
  DriveMapTable map;
  char drive = 0;                       // current drive letter
  std::map<char, std::string> dirs;     // current folder per drive
  std::vector<std::string> args;        // command line, UTF-8 as given
};

// Function-local static, so it is built on first use; callers take its mutex before reading or
// writing any field.
State& S() {
  static State s;
  return s;
}

// Only an absolute HOME is used. An unset or relative one falls back to "/", so the default C:
// then maps the whole host root.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  return "/";
}

// Keeps a lone "/": "/srv/c//" becomes "/srv/c", while "/" stays "/".
std::string CleanHostRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// An entry is kept only if its first character upper-cases to A–Z, it has "=" or ":=" next, and an
// absolute path follows. Example: "d:=/media/cd/;x" gives D -> "/media/cd", and "x" is dropped as
// too short. A later entry for the same letter overwrites an earlier one. A spec whose entries are
// all invalid yields an empty map, not the default.
DriveMapTable ParseMap(std::string_view spec) {
  DriveMapTable map;
  size_t i = 0;
  // The <= bound processes the segment after the last ";" once. i then passes the size and the
  // loop ends. An empty spec runs one empty pass.
  while (i <= spec.size()) {
    size_t j = spec.find(';', i);
    if (j == std::string_view::npos) j = spec.size();
    std::string entry = Trim(spec.substr(i, j - i));
    i = j + 1;
    // "<letter>=<absolute path>", also "<letter>:=<path>".
    if (entry.size() < 3) continue;
    char letter = AnsiUpperChar(entry[0]);
    if (letter < 'A' || letter > 'Z') continue;
    size_t eq = entry[1] == ':' ? 2 : 1;
    if (eq >= entry.size() || entry[eq] != '=') continue;
    std::string root = Trim(std::string_view(entry).substr(eq + 1));
    if (root.empty() || root[0] != '/') continue;
    map[letter] = CleanHostRoot(root);
  }
  return map;
}

DriveMapTable DefaultMap() {
  DriveMapTable map;
  map['C'] = CleanHostRoot(HomeFolder());
  map['Z'] = "/";
  return map;
}

// Longest drive root that is a prefix of an absolute host path, at a component boundary.
std::optional<std::pair<char, std::string>> DriveOfHost(const DriveMapTable& map, const std::string& host) {
  std::optional<std::pair<char, std::string>> best;
  size_t bestLen = 0;
  for (const auto& [letter, root] : map) {
    bool match;
    if (root == "/") {
      match = !host.empty() && host[0] == '/';
    } else {
      // The boundary check stops root "/srv/c" from matching "/srv/cd".
      match = host.compare(0, root.size(), root) == 0 && (host.size() == root.size() || host[root.size()] == '/');
    }
    if (match && (!best || root.size() > bestLen)) {
      bestLen = root.size();
      // The min keeps an exact match from reading past the end: a host equal to the root gives an
      // empty rest.
      std::string rest = root == "/" ? host.substr(1) : host.substr(std::min(host.size(), root.size() + 1));
      best = std::make_pair(letter, rest);
    }
  }
  return best;
}

// Control bytes and <>:"|?* are tested before the length, so an over-long name that also holds
// such a character reports ERROR_INVALID_NAME. Separators are not tested because callers split at
// them first.
bool ValidName(const std::string& comp, int& error) {
  for (char ch : comp) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || ch == '<' || ch == '>' || ch == ':' || ch == '"' || ch == '|' || ch == '?' || ch == '*') {
      error = ERROR_INVALID_NAME;
      return false;
    }
  }
  if (comp.size() > kMaxName) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  return true;
}


// Requires an absolute host path. Example: with C="/home/u", "/home/u//docs/" folds to
// "/home/u/docs", matches C with rest "docs", and gives "C:\docs". The root itself gives "C:\".
PathResult WindowsPathLocked(const DriveMapTable& map, std::string_view hostPath) {
  std::string host(hostPath);
  if (host.empty() || host[0] != '/') return {"", ERROR_PATH_NOT_FOUND};
  // Fold doubled and trailing "/".
  std::string norm;
  for (char c : host) {
    if (c == '/' && !norm.empty() && norm.back() == '/') continue;
    norm += c;
  }
  if (norm.size() > 1 && norm.back() == '/') norm.pop_back();
  auto drive = DriveOfHost(map, norm);
  if (!drive) return {"", ERROR_PATH_NOT_FOUND};
  std::string rest = drive->second;
  // A host name that holds "\" would read back as two components, so it is refused.
  if (rest.find('\\') != std::string::npos) return {"", ERROR_INVALID_NAME};
  auto ansi = Utf8ToCp1252(rest);
  if (!ansi) return {"", ERROR_INVALID_NAME};
  // Only a path that leads back to the same host path: each name must be one
  // that a Windows path may hold.
  for (const auto& comp : detail::PathComponents(*ansi)) {
    int error = 0;
    if (!ValidName(comp, error)) return {"", error};
  }
  std::string out = std::string(1, drive->first) + ":\\";
  for (char c : *ansi) out += c == '/' ? '\\' : c;
  return {out, 0};
}

// loaded is set before the work is done. The map comes from the environment, and an unset or empty
// setting gives the default. The host working folder, if the map reaches it, becomes the current
// drive and folder: with the default map, cwd "/home/u/src" gives drive C and dirs[C]="C:\src".
// The caller holds the mutex.
void EnsureLoaded(State& s) {
  if (s.loaded) return;
  s.loaded = true;
  const char* spec = std::getenv("KELVARO_DRIVES");
  s.map = spec && *spec ? ParseMap(spec) : DefaultMap();
  s.dirs.clear();
  s.drive = 0;
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf)) {
    PathResult w = WindowsPathLocked(s.map, buf);
    if (w) {
      s.drive = w.path[0];
      // Keeps the dirs rule that a trailing "\" appears only on a bare root such as "C:\".
      if (w.path.size() > 3 && w.path.back() == '\\') w.path.pop_back();
      s.dirs[s.drive] = w.path;
    }
  }
  // After this, s.drive is never 0. Even an empty map gets C, which has no root, so HostPath then
  // reports ERROR_INVALID_DRIVE.
  if (!s.drive) {
    // The host folder lies outside the map: start at the root of C: or the first drive.
    if (s.map.count('C')) s.drive = 'C';
    else if (!s.map.empty()) s.drive = s.map.begin()->first;
    else s.drive = 'C';
  }
}

// "." and ".." resolved; ".." at the root stays at the root.
std::string JoinNormalized(const std::string& root, const std::vector<std::string>& parts, bool trailing) {
  // Example: root "C:\" and parts {"a",".","b","..","..",".."} give "C:\". With trailing set,
  // parts {"a","b"} give "C:\a\b\". A bare root gets no second "\".
  std::vector<std::string> out;
  for (const auto& p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(p);
  }
  std::string r = root;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i) r += '\\';
    r += out[i];
  }
  if (trailing && !out.empty()) r += '\\';
  return r;
}

// Drive 0 means the current drive. The letter is looked up as given, and a letter with no entry,
// mapped or not, reads as its root "X:\".
std::string CurrentDirLocked(State& s, char drive) {
  EnsureLoaded(s);
  if (!drive) drive = s.drive;
  auto it = s.dirs.find(drive);
  if (it != s.dirs.end()) return it->second;
  return std::string(1, drive) + ":\\";
}

// The result has the form "X:\..." or "\\server\share\...". "D:x" continues D's current folder,
// "\x" starts at the current drive's root, and "x" continues the current folder. Example: current
// folder "C:\work" and name "..\lib/" give parts {"work","..","lib"} and "C:\lib\".
std::string ExpandLocked(State& s, std::string_view nameIn) {
  std::string name(nameIn);
  for (char& c : name)
    if (c == '/') c = '\\';
  bool trailing = !name.empty() && name.back() == '\\';
  // The first two components form the root, so ".." cannot climb above the share:
  // "\\srv\share\a\..\.." gives "\\srv\share\". A name with only a server gets the root "\\srv\".
  if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') {
    // UNC: \\server\share\rest
    auto parts = detail::PathComponents(name);
    std::string root = "\\\\";
    size_t k = 0;
    for (; k < parts.size() && k < 2; ++k) root += parts[k] + (k == 0 ? "\\" : "");
    std::vector<std::string> rest(parts.begin() + static_cast<long>(k), parts.end());
    if (k == 2) root += '\\';
    return JoinNormalized(root, rest, trailing);
  }
  char drive;
  std::string base, rest;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    drive = AnsiUpperChar(name[0]);
    rest = name.substr(2);
    // A rooted name after a letter, such as "D:\x", ignores D's current folder and starts at D's
    // root.
    if (!rest.empty() && rest[0] == '\\') base = "";
    else base = CurrentDirLocked(s, drive);
  } else {
    EnsureLoaded(s);
    drive = s.drive;
    rest = name;
    base = !rest.empty() && rest[0] == '\\' ? "" : CurrentDirLocked(s, 0);
  }
  std::vector<std::string> parts;
  // substr(2) drops the "X:", so only the base's folder components are kept.
  if (!base.empty()) parts = detail::PathComponents(std::string_view(base).substr(2));
  for (auto& p : detail::PathComponents(rest)) parts.push_back(p);
  if (rest.empty() && !base.empty()) trailing = false;
  return JoinNormalized(std::string(1, drive) + ":\\", parts, trailing);
}

// The entry of a folder that matches name without regard to case; the exact
// name wins, then the first in byte order.
std::optional<std::string> FindEntry(const std::string& folder, const std::string& utf8, const std::string& ansi) {
  // An lstat of the name as given comes first and spares a folder scan. lstat does not follow a
  // final link, so a dangling link still counts as found. Otherwise each entry is converted to
  // Windows-1252 and compared case-insensitively, and entries with no such form are skipped.
  // nullopt means no match or a folder that cannot be opened.
  struct stat st;
  std::string exact = folder == "/" ? "/" + utf8 : folder + "/" + utf8;
  if (lstat(exact.c_str(), &st) == 0) return utf8;
  DIR* d = opendir(folder.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    auto entryAnsi = Utf8ToCp1252(entry);
    if (!entryAnsi || !AnsiSameText(*entryAnsi, ansi)) continue;
    if (!best || entry < *best) best = entry;
  }
  closedir(d);
  return best;
}

}  // namespace

namespace detail {
// Splits at both "\" and "/" and drops empty pieces, so "\\a//b\" gives {"a","b"}. "." and ".."
// stay for the caller to resolve.
std::vector<std::string> PathComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}
std::string CurrentDirOf(char drive) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return CurrentDirLocked(s, drive);
}
// Expects a full folder that begins with a drive letter, such as ExpandFileName's output. The
// letter is upper-cased and becomes the current drive, and a trailing "\" is dropped except on a
// root. The folder is not checked against the map or the host.
void SetCurrentDirState(const std::string& dir) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  std::string d = dir;
  if (d.size() > 3 && d.back() == '\\') d.pop_back();
  s.drive = AnsiUpperChar(d[0]);
  s.dirs[s.drive] = d;
}
// False for an unmapped letter, whose root is empty, and for a root that exists but is not a
// folder.
bool DriveRootExists(char drive) {
  std::string root = DriveRoot(drive);
  struct stat st;
  return !root.empty() && stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace detail

DriveMapTable GetDriveMap() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  return s.map;
}

// Current folders of drives that left the map are forgotten. If the current drive left, C takes
// over when it is mapped or the map is empty; otherwise the lowest mapped letter does.
void SetDriveMap(std::string_view spec) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  s.map = Trim(spec).empty() ? DefaultMap() : ParseMap(spec);
  for (auto it = s.dirs.begin(); it != s.dirs.end();) {
    if (!s.map.count(it->first)) it = s.dirs.erase(it);
    else ++it;
  }
  if (!s.map.count(s.drive)) s.drive = s.map.count('C') || s.map.empty() ? 'C' : s.map.begin()->first;
}

// The command line is kept; only the map, the folders and the current drive are reloaded on next
// use.
void ResetDriveMap() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  s.map.clear();
  s.dirs.clear();
}

std::string DriveRoot(char letter) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  auto it = s.map.find(AnsiUpperChar(letter));
  return it == s.map.end() ? std::string() : it->second;
}

// The lock is held only while expanding and reading the root, so folder scans run without it.
// While every earlier component existed, each one is matched against the host folder; after the
// first miss, the rest is kept as written. Example: if C="/home/u" holds "Docs", "c:\docs\new.txt"
// gives "/home/u/Docs/new.txt".
PathResult HostPath(std::string_view windowsPath) {
  if (Trim(windowsPath).empty()) return {"", ERROR_PATH_NOT_FOUND};
  State& s = S();
  std::string full;
  std::string root;
  {
    std::lock_guard lock(s.mutex);
    full = ExpandLocked(s, windowsPath);
    if (full.size() >= 2 && full[0] == '\\' && full[1] == '\\') return {"", ERROR_BAD_NETPATH};
    auto it = s.map.find(full[0]);
    if (it == s.map.end()) return {"", ERROR_INVALID_DRIVE};
    root = it->second;
  }
  std::string host = root;
  bool existing = true;
  // substr(3) skips the "X:\" that ExpandLocked puts on every non-UNC name.
  for (const auto& comp : detail::PathComponents(std::string_view(full).substr(3))) {
    int error = 0;
    if (!ValidName(comp, error)) return {"", error};
    auto utf8 = Cp1252ToUtf8(comp);
    if (!utf8) return {"", ERROR_INVALID_NAME};
    if (utf8->size() > kMaxName) return {"", ERROR_FILENAME_EXCED_RANGE};
    std::string name = *utf8;
    if (existing) {
      auto found = FindEntry(host, *utf8, comp);
      if (found) name = *found;
      else existing = false;
    }
    // No "/" is added after a root of "/" alone, which avoids "//".
    if (host != "/") host += '/';
    host += name;
  }
  return {host, 0};
}

PathResult WindowsPath(std::string_view hostPath) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  return WindowsPathLocked(s.map, hostPath);
}

std::string ExpandFileName(std::string_view name) {
  // An empty name stays empty instead of expanding to the current folder.
  if (name.empty()) return "";
  State& s = S();
  std::lock_guard lock(s.mutex);
  return ExpandLocked(s, name);
}

namespace {
size_t LastDelimiter(std::string_view name) {
  // Returns npos when there is neither "\" nor ":", and the Extract functions then take the whole
  // name as a file name.
  size_t p = name.find_last_of("\\:");
  return p;
}
}  // namespace

std::string ExtractFilePath(std::string_view name) {
  size_t p = LastDelimiter(name);
  return p == std::string_view::npos ? std::string() : std::string(name.substr(0, p + 1));
}

// Examples: "C:\a\b.txt" gives "C:\a", "C:\b.txt" gives "C:\", "\b.txt" gives "\", and "C:b" gives
// "C:".
std::string ExtractFileDir(std::string_view name) {
  size_t p = LastDelimiter(name);
  if (p == std::string_view::npos) return "";
  // Keep the "\" of a root ("C:\") and of a path that is only "\".
  if (p > 0 && name[p] == '\\' && name[p - 1] != ':' && !(p == 1 && name[0] == '\\')) return std::string(name.substr(0, p));
  return std::string(name.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view name) {
  size_t p = LastDelimiter(name);
  return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

std::string ExtractFileExt(std::string_view name) {
  // Searching for ".", "\" and ":" together ignores a dot in a folder name: "C:\a.b\c" gives ""
  // and "c.tar.gz" gives ".gz".
  size_t p = name.find_last_of(".\\:");
  if (p == std::string_view::npos || name[p] != '.') return "";
  return std::string(name.substr(p));
}

// "\\srv\share\x" gives "\\srv\share". When no "\" follows the share, or only a server is named,
// the whole name comes back.
std::string ExtractFileDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') return std::string(name.substr(0, 2));
  if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') {
    size_t server = name.find('\\', 2);
    if (server == std::string_view::npos) return std::string(name);
    size_t share = name.find('\\', server + 1);
    return std::string(name.substr(0, share));
  }
  return "";
}

// The extension is found as in ExtractFileExt, and ext is appended as given. ("a.txt", ".bak")
// gives "a.bak", and ("dir.d\f", ".x") gives "dir.d\f.x".
std::string ChangeFileExt(std::string_view name, std::string_view ext) {
  size_t p = name.find_last_of(".\\:");
  std::string base(p != std::string_view::npos && name[p] == '.' ? name.substr(0, p) : name);
  return base + std::string(ext);
}

std::string IncludeTrailingBackslash(std::string_view path) {
  std::string s(path);
  if (s.empty() || s.back() != '\\') s += '\\';
  return s;
}

std::string ExcludeTrailingBackslash(std::string_view path) {
  std::string s(path);
  if (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

bool IsPathDelimiter(std::string_view s, size_t index) { return index < s.size() && s[index] == '\\'; }

void SetCommandLine(int argc, char** argv) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.args.clear();
  // Null argv entries are stored as empty strings. argv[0] is kept, but ParamStr(0) does not read
  // it.
  for (int i = 0; i < argc; ++i) s.args.push_back(argv[i] ? argv[i] : "");
}

// Unlike WindowsPath, this can change the map. A folder that has no Windows path gets the highest
// free letter, searched from Z down: with map {C,Z}, a folder whose name holds "?" gets Y and
// "Y:\".
PathResult WindowsFolder(std::string_view hostFolder) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  const std::string host = CleanHostRoot(std::string(hostFolder));
  if (host.empty() || host[0] != '/') return {"", ERROR_PATH_NOT_FOUND};
  PathResult w = WindowsPathLocked(s.map, host);
  if (!w) {
    // A folder beyond the map, or with a name no Windows path can hold, is
    // reached as a medium is: through a drive of its own.
    for (char letter = 'Z'; letter >= 'A' && !w; --letter)
      if (!s.map.count(letter)) {
        s.map[letter] = host;
        w = {std::string(1, letter) + ":\\", 0};
      }
    if (!w) return {"", ERROR_PATH_NOT_FOUND};
  }
  return {IncludeTrailingBackslash(w.path), 0};
}

// Reads the /proc/self/exe link. readlink adds no terminator, so n sets the length; failure gives
// empty.
std::string HostProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n <= 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

std::string HostProgramFolder() {
  const std::string exe = HostProgramPath();
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return "";
  // An executable at the host root gives "/" rather than an empty folder.
  return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

// May map a new drive through WindowsFolder. With an empty host path, rfind gives npos, npos+1
// wraps to 0, and the empty name is converted.
std::string ProgramPath() {
  const std::string folder = ProgramFolder();
  const std::string exe = HostProgramPath();
  auto name = Utf8ToCp1252(exe.substr(exe.rfind('/') + 1));
  if (folder.empty() || !name) return "";
  return folder + *name;
}

std::string ProgramFolder() {
  const std::string host = HostProgramFolder();
  if (host.empty()) return "";
  PathResult w = WindowsFolder(host);
  return w ? w.path : std::string();
}

// Index 0 comes from the executable link, not from argv[0]. Other arguments are converted to
// Windows-1252 where possible, and otherwise returned as their UTF-8 bytes. Out-of-range indexes
// give empty.
std::string ParamStr(int index) {
  if (index == 0) return ProgramPath();
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (index < 0 || static_cast<size_t>(index) >= s.args.size()) return "";
  auto ansi = Utf8ToCp1252(s.args[static_cast<size_t>(index)]);
  return ansi ? *ansi : s.args[static_cast<size_t>(index)];
}

int ParamCount() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Counts the arguments after the program name, and gives 0 before SetCommandLine.
  return s.args.empty() ? 0 : static_cast<int>(s.args.size()) - 1;
}

}  // namespace plat
