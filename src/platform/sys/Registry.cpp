/*
 * Implements TRegistry on a store file that is loaded fresh for each operation and saved straight
 * after each change, so the object keeps only the open key path and whether a key is open.
 * Absolute turns a key into a full path from the root name and the open key. The shell folders key
 * and its Desktop and Programs values are answered through Seeded when the store holds nothing for
 * them. Host folders become Windows paths through the drive map, and reading or listing a seeded
 * value creates its host folder.
 */
#include "platform/sys/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sys/Ansi.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Paths.h"
#include "platform/sys/RegistryStore.h"

namespace plat {
namespace {

// Compared case-insensitively. This key and every ancestor of it exist even in an empty store.
const char kShellFolders[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Only absolute values count; an unset or relative variable gives empty.
std::string EnvPath(const char* var) {
  const char* v = std::getenv(var);
  return v && v[0] == '/' ? std::string(v) : std::string();
}

std::string Home() {
  std::string h = EnvPath("HOME");
  return h.empty() ? "/" : h;
}

std::string ConfigHome() {
  std::string c = EnvPath("XDG_CONFIG_HOME");
  return c.empty() ? Home() + "/.config" : c;
}

// An unknown handle gets a decimal name such as "HKEY_123", so keys under it stay distinct in the
// store.
std::string RootName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    default: return "HKEY_" + std::to_string(root);
  }
}

// The desktop folder as the user's folder settings name it.
std::string DesktopHostFolder() {
  // The first XDG_DESKTOP_DIR line that yields an absolute path wins, with quotes and a leading
  // "$HOME" expanded. With HOME=/home/u, "$HOME/Desk/" gives "/home/u/Desk". A missing file or no
  // usable line gives HOME/Desktop.
  std::ifstream in(ConfigHome() + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    const std::string key = "XDG_DESKTOP_DIR=";
    if (t.compare(0, key.size(), key) != 0) continue;
    std::string v = t.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.compare(0, 5, "$HOME") == 0) v = Home() + v.substr(5);
    if (!v.empty() && v[0] == '/') {
      while (v.size() > 1 && v.back() == '/') v.pop_back();
      return v;
    }
  }
  return Home() + "/Desktop";
}

std::string ProgramsHostFolder() {
  std::string data = EnvPath("XDG_DATA_HOME");
  if (data.empty()) data = Home() + "/.local/share";
  return data + "/applications";
}

// Empty when the host path lies outside every drive or holds a name no Windows path can hold.
// Unlike WindowsFolder, it never adds a drive.
std::string AsWindows(const std::string& host) {
  PathResult w = WindowsPath(host);
  return w ? ExcludeTrailingBackslash(w.path) : std::string();
}

bool IsShellFolders(const std::string& key) { return AnsiSameText(key, kShellFolders); }

// The seeded value for a key and name, if any. The shell folders are folders a
// program may rely on: the folder is made when it is missing. A user whose home
// lies outside the drive map has no such folders at all, rather than folders
// that stand for something else.
bool Seeded(const std::string& key, std::string_view name, std::string& value) {
  // Names are compared case-insensitively. The home check uses HOME itself, so a home outside the
  // map disables both values. The folder is created only after its Windows path is known, and a
  // failed create is ignored.
  if (!IsShellFolders(key)) return false;
  std::string host;
  if (AnsiSameText(name, "Desktop"))
    host = DesktopHostFolder();
  else if (AnsiSameText(name, "Programs"))
    host = ProgramsHostFolder();
  else
    return false;
  const std::string home = EnvPath("HOME");
  if (home.empty() || !WindowsPath(home)) return false;
  value = AsWindows(host);
  if (value.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(host, ec);
  return true;
}

// The store, read fresh for every call so that writes of others are kept.
bool LoadStore(detail::RegistryStore& store) { return store.Load(RegistryFileName()); }

// True only when "of" lies strictly below key: key "A\B" matches "a\b\C" but not "A\BC" or "A\B".
bool Prefix(const std::string& key, const std::string& of) {
  return of.size() > key.size() && AnsiSameText(of.substr(0, key.size()), key) && of[key.size()] == '\\';
}

}  // namespace

std::string RegistryFileName() {
  // A non-empty environment setting names the file; otherwise the file lies under the config home.
  const char* f = std::getenv("KELVARO_REGISTRY");
  if (f && *f) return f;
  return ConfigHome() + "/kelvaro/registry";
}

std::string DefaultDesktopFolder() { return AsWindows(DesktopHostFolder()); }
std::string DefaultProgramsFolder() { return AsWindows(ProgramsHostFolder()); }

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

// Trailing "\" are dropped first. A leading "\" anchors the key at the root and ignores the open
// key. Example: with open key "Software\A", "B\" gives "HKEY_CURRENT_USER\Software\A\B", and an
// empty key gives the open key itself.
std::string TRegistry::Absolute(std::string_view keyIn) const {
  std::string key(keyIn);
  while (!key.empty() && key.back() == '\\') key.pop_back();
  if (!key.empty() && key[0] == '\\') return RootName(RootKey) + key;
  std::string base = open_ ? currentPath_ : std::string();
  std::string full = RootName(RootKey);
  if (!base.empty()) full += "\\" + base;
  if (!key.empty()) full += "\\" + key;
  return full;
}

bool TRegistry::KeyExists(std::string_view key) {
  std::string full = Absolute(key);
  // The seeded key and its ancestors need no store. Otherwise an unreadable store reads as a
  // missing key.
  if (IsShellFolders(full) || Prefix(full, kShellFolders)) return true;
  detail::RegistryStore store;
  return LoadStore(store) && store.KeyExists(full);
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
  std::string full = Absolute(key);
  // KeyExists runs before CloseKey because Absolute resolves against the key that is still open.
  if (!KeyExists(key)) {
    if (!canCreate) return false;
    detail::RegistryStore store;
    if (!LoadStore(store)) return false;
    store.CreateKey(full);
    int e = store.Save(RegistryFileName());
    if (e) {
      SetLastError(e);
      return false;
    }
  }
  CloseKey();
  // The root name and its "\" are cut off. Opening the root itself leaves the path empty while
  // open_ is true.
  currentPath_ = full.substr(RootName(RootKey).size() + (full.size() > RootName(RootKey).size() ? 1 : 0));
  open_ = true;
  return true;
}

bool TRegistry::OpenKeyReadOnly(std::string_view key) { return OpenKey(key, false); }

void TRegistry::CloseKey() {
  open_ = false;
  currentPath_.clear();
}

bool TRegistry::ValueExists(std::string_view name) {
  if (!open_) return false;
  std::string key = Absolute("");
  std::string seeded;
  // A seeded value counts before the store is read, and that check may create the folder.
  if (Seeded(key, name, seeded)) return true;
  detail::RegistryStore store;
  return LoadStore(store) && store.Value(key, name).has_value();
}

std::string TRegistry::ReadString(std::string_view name) {
  if (!open_) return "";
  std::string key = Absolute("");
  detail::RegistryStore store;
  if (LoadStore(store)) {
    // A stored value wins over the seeded one. A stored value that does not decode as a string
    // reads as empty, with no fallback.
    if (auto v = store.Value(key, name)) {
      auto s = detail::RegistryStore::DecodeString(*v);
      if (s) return *s;
      return "";
    }
  }
  std::string seeded;
  if (Seeded(key, name, seeded)) return seeded;
  return "";
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
  std::string key = Absolute("");
  detail::RegistryStore store;
  // A store that exists but cannot be read is never replaced.
  if (!open_ || !LoadStore(store)) throw ERegistryException("Failed to set data for '" + std::string(name) + "'");
  // The store is loaded before the save, so the new value joins the values already there. On a
  // failed Save, its error becomes the last error before the throw.
  store.SetValue(key, name, detail::RegistryStore::EncodeString(value));
  if (int e = store.Save(RegistryFileName())) {
    SetLastError(e);
    throw ERegistryException("Failed to set data for '" + std::string(name) + "'");
  }
}

// No open key, an unreadable store, a missing value and a value that is not a DWORD all throw
// alike, and seeded values are not consulted. The unsigned word is reinterpreted, so 0xFFFFFFFF
// reads as -1.
int32_t TRegistry::ReadInteger(std::string_view name) {
  detail::RegistryStore store;
  if (open_ && LoadStore(store)) {
    if (auto v = store.Value(Absolute(""), name)) {
      if (auto d = detail::RegistryStore::DecodeDword(*v)) return static_cast<int32_t>(*d);
    }
  }
  throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
}

void TRegistry::WriteInteger(std::string_view name, int32_t value) {
  std::string key = Absolute("");
  detail::RegistryStore store;
  if (!open_ || !LoadStore(store)) throw ERegistryException("Failed to set data for '" + std::string(name) + "'");
  // Negative values are stored as their 32-bit pattern, so -1 becomes 0xFFFFFFFF.
  store.SetValue(key, name, detail::RegistryStore::EncodeDword(static_cast<uint32_t>(value)));
  if (int e = store.Save(RegistryFileName())) {
    SetLastError(e);
    throw ERegistryException("Failed to set data for '" + std::string(name) + "'");
  }
}

bool TRegistry::DeleteValue(std::string_view name) {
  if (!open_) return false;
  detail::RegistryStore store;
  // The store is written only after the store reports a removal.
  if (!LoadStore(store) || !store.DeleteValue(Absolute(""), name)) return false;
  return store.Save(RegistryFileName()) == 0;
}

bool TRegistry::DeleteKey(std::string_view key) {
  detail::RegistryStore store;
  // Needs no open key; key resolves the way Absolute does.
  if (!LoadStore(store) || !store.DeleteKey(Absolute(key))) return false;
  return store.Save(RegistryFileName()) == 0;
}

void TRegistry::GetValueNames(std::vector<std::string>& names) {
  names.clear();
  if (!open_) return;
  std::string key = Absolute("");
  detail::RegistryStore store;
  if (LoadStore(store)) names = store.ValueNames(key);
  // Stored names come first. Desktop and Programs are added only when missing and Seeded yields a
  // value, which may create their folders.
  if (IsShellFolders(key)) {
    for (const char* n : {"Desktop", "Programs"}) {
      bool seen = false;
      for (const auto& x : names) seen = seen || AnsiSameText(x, n);
      std::string seeded;
      if (!seen && Seeded(key, n, seeded)) names.push_back(n);
    }
  }
}

void TRegistry::GetKeyNames(std::vector<std::string>& names) {
  names.clear();
  if (!open_) return;
  std::string key = Absolute("");
  detail::RegistryStore store;
  if (LoadStore(store)) names = store.SubKeys(key);
  // The seeded key's chain is there even in an empty store.
  std::string seeded = kShellFolders;
  // When the open key is an ancestor of the seeded key, the next component of the seeded path
  // after it is added as a child.
  if (Prefix(key, seeded)) {
    std::string child = seeded.substr(key.size() + 1);
    child = child.substr(0, child.find('\\'));
    bool seen = false;
    for (const auto& x : names) seen = seen || AnsiSameText(x, child);
    if (!seen) names.push_back(child);
  }
}

}  // namespace plat
