#pragma once
// The shell link object: what a shortcut (.lnk) holds, with setters and
// getters as IShellLink has them, and Save/Load as IPersistFile has them,
// writing and reading real shell link files in the published binary format
// (header, link info with the local path, string data, extra data).
// Paths are Windows paths; the link file goes through the drive map.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FBu);
inline HRESULT HRESULT_FROM_WIN32(int code) {
  return code <= 0 ? code : static_cast<HRESULT>((static_cast<uint32_t>(code) & 0xFFFF) | 0x80070000u);
}
inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
// Hot key modifiers (high byte of the hot key).
constexpr uint16_t HOTKEYF_SHIFT = 0x01;
constexpr uint16_t HOTKEYF_CONTROL = 0x02;
constexpr uint16_t HOTKEYF_ALT = 0x04;

// GetPath flags.
constexpr uint32_t SLGP_SHORTPATH = 0x1;
constexpr uint32_t SLGP_UNCPRIORITY = 0x2;
constexpr uint32_t SLGP_RAWPATH = 0x4;

class ShellLinkObject {
 public:
  ShellLinkObject();

  // Texts longer than the caller's buffer come back cut to bufferSize - 1
  // characters, as the interface's buffers hold them (0: no cut).
  HRESULT SetPath(std::string_view path);
  std::string GetPath(size_t bufferSize = 0, uint32_t flags = 0) const;
  HRESULT SetArguments(std::string_view args);
  std::string GetArguments(size_t bufferSize = 0) const;
  HRESULT SetWorkingDirectory(std::string_view dir);
  std::string GetWorkingDirectory(size_t bufferSize = 0) const;
  HRESULT SetDescription(std::string_view text);
  std::string GetDescription(size_t bufferSize = 0) const;
  HRESULT SetIconLocation(std::string_view iconPath, int index);
  std::string GetIconLocation(int& index, size_t bufferSize = 0) const;
  HRESULT SetShowCmd(int showCmd);
  int GetShowCmd() const { return showCmd_; }
  HRESULT SetHotkey(uint16_t hotKey);
  uint16_t GetHotkey() const { return hotKey_; }
  // The full path of a file relative to which the target is stored (usually the
  // link file itself); Save writes the target's path relative to its folder.
  HRESULT SetRelativePath(std::string_view referencePath);
  // The relative path stored in the link (after Load), or computed for Save.
  std::string GetRelativePath() const;

  // IPersistFile: write the link to fileName (a Windows path); remember makes
  // it the object's current file. The target must be a drive path (a UNC
  // target gives E_INVALIDARG); a target that exists lends the header its
  // attributes, size and times. A text (description, working folder,
  // arguments, icon path, relative path) of more than 65535 characters gives
  // E_INVALIDARG and nothing is written. Load reads a link file; mode is ignored.
  HRESULT Save(std::string_view fileName, bool remember);
  HRESULT Load(std::string_view fileName, uint32_t mode);
  const std::string& CurFile() const { return curFile_; }

  // What the header holds of the target: its attributes, size and times
  // (100 ns since 1601, 0 where unknown), and its drive's serial number.
  struct TargetFacts {
    uint32_t attributes = 0;
    uint32_t size = 0;
    uint64_t created = 0, accessed = 0, written = 0;
    uint32_t volumeSerial = 0;
  };
  // The facts of the target as the file system has them; those the object
  // holds where the target is not there.
  TargetFacts ReadTargetFacts() const;

  // The bytes of the link with the given facts of its target, and with those
  // the object holds (read by Load); no file is looked at. Save writes the
  // bytes with the facts ReadTargetFacts finds.
  std::string Serialize(const TargetFacts& target) const;
  std::string Serialize() const { return Serialize(target_); }
  HRESULT Parse(const uint8_t* data, size_t size);

 private:
  std::string path_, args_, workDir_, description_, iconPath_, relativeRef_, relativePath_;
  std::string curFile_;
  int iconIndex_ = 0;
  int showCmd_ = SW_SHOWNORMAL;
  uint16_t hotKey_ = 0;
  TargetFacts target_;
};

}  // namespace plat
