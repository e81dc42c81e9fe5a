#pragma once
// The registry on a small store file (KELVARO_REGISTRY names it; by default
// $XDG_CONFIG_HOME/kelvaro/registry or ~/.config/kelvaro/registry).
//
// Nothing is written unless a write is asked for. Under the current user the
// key Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders has
// the values "Desktop" (the desktop folder of the user's folder settings, else
// ~/Desktop) and "Programs" (the applications menu folder) as Windows paths
// through the drive map, while the store holds none of its own; a seeded folder
// that is missing is made when its value is read. When the home folder (or the
// folder) lies outside the drive map, neither value exists. A damaged
// store is read as far as it can be; lines it cannot read are kept as they are
// when the store is written, so a write never leaves less than was there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

// The store file in force (KELVARO_REGISTRY or the default).
std::string RegistryFileName();

class TRegistry {
 public:
  TRegistry();
  ~TRegistry();

  HKEY RootKey = HKEY_CURRENT_USER;

  // Open a key (relative to the open key, or absolute with a leading "\");
  // with canCreate a missing key is made (and the store written). False when
  // the key is missing and not made, or the store cannot be written.
  bool OpenKey(std::string_view key, bool canCreate);
  bool OpenKeyReadOnly(std::string_view key);
  void CloseKey();
  bool KeyExists(std::string_view key);
  bool ValueExists(std::string_view name);
  // The full path of the open key ("Software\..."), empty when none.
  const std::string& CurrentPath() const { return currentPath_; }

  // A missing value (or no open key) reads as empty.
  std::string ReadString(std::string_view name);
  // ERegistryException "Failed to set data for '<name>'" when no key is open or
  // the store cannot be written.
  void WriteString(std::string_view name, std::string_view value);
  int32_t ReadInteger(std::string_view name);  // ERegistryException when missing
  void WriteInteger(std::string_view name, int32_t value);
  bool DeleteValue(std::string_view name);
  bool DeleteKey(std::string_view key);
  void GetValueNames(std::vector<std::string>& names);
  void GetKeyNames(std::vector<std::string>& names);

 private:
  std::string Absolute(std::string_view key) const;
  std::string currentPath_;
  bool open_ = false;
};

// The shell-folder defaults, as the registry reads them when the store has none.
std::string DefaultDesktopFolder();   // Windows path, no trailing "\"
std::string DefaultProgramsFolder();  // Windows path, no trailing "\"

}  // namespace plat
