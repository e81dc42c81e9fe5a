#include "platform/sys/ShellLink.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "platform/sys/Ansi.h"
#include "platform/sys/Errors.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"

namespace plat {
namespace {

// The shell link class identity {00021401-0000-0000-C000-000000000046} as stored.
constexpr uint8_t kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint32_t kHeaderSize = 0x4C;

constexpr uint32_t HasLinkTargetIDList = 0x001;
constexpr uint32_t HasLinkInfo = 0x002;
constexpr uint32_t HasName = 0x004;
constexpr uint32_t HasRelativePath = 0x008;
constexpr uint32_t HasWorkingDir = 0x010;
constexpr uint32_t HasArguments = 0x020;
constexpr uint32_t HasIconLocation = 0x040;
constexpr uint32_t IsUnicode = 0x080;

constexpr uint32_t VolumeIDAndLocalBasePath = 0x1;
constexpr uint32_t CommonNetworkRelativeLinkAndPathSuffix = 0x2;
constexpr uint32_t DRIVE_FIXED = 3;

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;

void Put16(std::string& b, uint16_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>(v >> 8);
}
void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put64(std::string& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Set32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint64_t FileTime(const struct timespec& t) {
  constexpr uint64_t kEpochDelta = 116444736000000000ull;  // 1601 -> 1970 in 100 ns
  if (t.tv_sec < 0) return 0;
  return kEpochDelta + static_cast<uint64_t>(t.tv_sec) * 10000000ull + static_cast<uint64_t>(t.tv_nsec) / 100;
}

std::string Cut(const std::string& s, size_t bufferSize) {
  if (bufferSize == 0 || s.size() < bufferSize) return s;
  return s.substr(0, bufferSize - 1);
}

// One string of the string data: a count of characters and UTF-16 units.
void PutString(std::string& b, const std::string& text) {
  std::u16string u = Cp1252ToUtf16(text);
  Put16(b, static_cast<uint16_t>(u.size()));
  for (char16_t c : u) Put16(b, static_cast<uint16_t>(c));
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// The target relative to the folder of a reference file; empty across drives.
std::string RelativeTo(const std::string& reference, const std::string& target) {
  std::string ref = ExpandFileName(reference);
  std::string tgt = ExpandFileName(target);
  if (ref.size() < 2 || tgt.size() < 2 || !AnsiSameText(ExtractFileDrive(ref), ExtractFileDrive(tgt))) return "";
  std::vector<std::string> from = Components(ExtractFilePath(ref).substr(2));
  std::vector<std::string> to = Components(tgt.substr(2));
  size_t common = 0;
  while (common < from.size() && common + 1 < to.size() && AnsiSameText(from[common], to[common])) ++common;
  std::string rel;
  for (size_t i = common; i < from.size(); ++i) rel += "..\\";
  if (rel.empty()) rel = ".\\";
  for (size_t i = common; i < to.size(); ++i) rel += to[i] + (i + 1 < to.size() ? "\\" : "");
  return rel;
}

class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool Has(size_t at, size_t len) const { return at <= n_ && len <= n_ - at; }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(d_[at] | (d_[at + 1] << 8)); }
  uint32_t U32(size_t at) const {
    return d_[at] | (d_[at + 1] << 8) | (d_[at + 2] << 16) | (static_cast<uint32_t>(d_[at + 3]) << 24);
  }
  uint64_t U64(size_t at) const { return U32(at) | (static_cast<uint64_t>(U32(at + 4)) << 32); }
  // A NUL-terminated 8-bit text that must end before limit.
  bool CString(size_t at, size_t limit, std::string& out) const {
    out.clear();
    for (size_t i = at; i < limit && i < n_; ++i) {
      if (d_[i] == 0) return true;
      out += static_cast<char>(d_[i]);
    }
    return false;
  }
  bool WString(size_t at, size_t limit, std::string& out) const {
    std::u16string u;
    for (size_t i = at; i + 1 < limit && i + 1 < n_; i += 2) {
      char16_t c = U16(i);
      if (c == 0) {
        out = Utf16ToCp1252(u);
        return true;
      }
      u += c;
    }
    return false;
  }

 private:
  const uint8_t* d_;
  size_t n_;
};

}  // namespace

ShellLinkObject::ShellLinkObject() = default;

HRESULT ShellLinkObject::SetPath(std::string_view path) {
  path_ = std::string(path);
  return S_OK;
}
std::string ShellLinkObject::GetPath(size_t bufferSize, uint32_t) const { return Cut(path_, bufferSize); }
HRESULT ShellLinkObject::SetArguments(std::string_view args) {
  args_ = std::string(args);
  return S_OK;
}
std::string ShellLinkObject::GetArguments(size_t bufferSize) const { return Cut(args_, bufferSize); }
HRESULT ShellLinkObject::SetWorkingDirectory(std::string_view dir) {
  workDir_ = std::string(dir);
  return S_OK;
}
std::string ShellLinkObject::GetWorkingDirectory(size_t bufferSize) const { return Cut(workDir_, bufferSize); }
HRESULT ShellLinkObject::SetDescription(std::string_view text) {
  description_ = std::string(text);
  return S_OK;
}
std::string ShellLinkObject::GetDescription(size_t bufferSize) const { return Cut(description_, bufferSize); }
HRESULT ShellLinkObject::SetIconLocation(std::string_view iconPath, int index) {
  iconPath_ = std::string(iconPath);
  iconIndex_ = index;
  return S_OK;
}
std::string ShellLinkObject::GetIconLocation(int& index, size_t bufferSize) const {
  index = iconIndex_;
  return Cut(iconPath_, bufferSize);
}
HRESULT ShellLinkObject::SetShowCmd(int showCmd) {
  showCmd_ = showCmd;
  return S_OK;
}
HRESULT ShellLinkObject::SetHotkey(uint16_t hotKey) {
  hotKey_ = hotKey;
  return S_OK;
}
HRESULT ShellLinkObject::SetRelativePath(std::string_view referencePath) {
  relativeRef_ = std::string(referencePath);
  relativePath_.clear();
  return S_OK;
}
std::string ShellLinkObject::GetRelativePath() const {
  if (!relativeRef_.empty() && !path_.empty()) return RelativeTo(relativeRef_, path_);
  return relativePath_;
}

std::string ShellLinkObject::Serialize() const {
  std::string target = path_.empty() ? std::string() : ExpandFileName(path_);
  bool local = target.size() >= 3 && target[1] == ':';

  // What the target is, when it is there.
  uint32_t attributes = fileAttributes_, size = fileSize_, serial = 0;
  uint64_t created = creationTime_, accessed = accessTime_, written = writeTime_;
  if (local) {
    PathResult host = HostPath(target);
    struct stat st;
    if (host && stat(host.path.c_str(), &st) == 0) {
      attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
      if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
      size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint32_t>(st.st_size);
      created = FileTime(st.st_ctim);
      accessed = FileTime(st.st_atim);
      written = FileTime(st.st_mtim);
    }
    std::string root = DriveRoot(target[0]);
    if (!root.empty() && stat(root.c_str(), &st) == 0) serial = static_cast<uint32_t>(st.st_dev * 2654435761u);
  }

  std::string relative = GetRelativePath();
  uint32_t flags = IsUnicode;
  if (local) flags |= HasLinkInfo;
  if (!description_.empty()) flags |= HasName;
  if (!relative.empty()) flags |= HasRelativePath;
  if (!workDir_.empty()) flags |= HasWorkingDir;
  if (!args_.empty()) flags |= HasArguments;
  if (!iconPath_.empty()) flags |= HasIconLocation;

  std::string b;
  Put32(b, kHeaderSize);
  b.append(reinterpret_cast<const char*>(kLinkClsid), 16);
  Put32(b, flags);
  Put32(b, attributes);
  Put64(b, created);
  Put64(b, accessed);
  Put64(b, written);
  Put32(b, size);
  Put32(b, static_cast<uint32_t>(iconIndex_));
  Put32(b, static_cast<uint32_t>(showCmd_));
  Put16(b, hotKey_);
  Put16(b, 0);
  Put32(b, 0);
  Put32(b, 0);

  if (local) {
    // Link info: a volume ID for the drive and the local base path.
    size_t start = b.size();
    const uint32_t headerSize = 0x1C;
    const uint32_t volumeSize = 0x11;  // 16 bytes and an empty label
    uint32_t baseOffset = headerSize + volumeSize;
    uint32_t suffixOffset = baseOffset + static_cast<uint32_t>(target.size()) + 1;
    uint32_t total = suffixOffset + 1;
    Put32(b, total);
    Put32(b, headerSize);
    Put32(b, VolumeIDAndLocalBasePath);
    Put32(b, headerSize);  // volume ID offset
    Put32(b, baseOffset);
    Put32(b, 0);  // no network link
    Put32(b, suffixOffset);
    Put32(b, volumeSize);
    Put32(b, DRIVE_FIXED);
    Put32(b, serial);
    Put32(b, 0x10);  // label offset: right after the volume ID's fields
    b += '\0';
    b += target;
    b += '\0';
    b += '\0';  // empty common path suffix
    Set32(b, start, static_cast<uint32_t>(b.size() - start));
  }

  if (flags & HasName) PutString(b, description_);
  if (flags & HasRelativePath) PutString(b, relative);
  if (flags & HasWorkingDir) PutString(b, workDir_);
  if (flags & HasArguments) PutString(b, args_);
  if (flags & HasIconLocation) PutString(b, iconPath_);
  Put32(b, 0);  // terminal block of the extra data
  return b;
}

HRESULT ShellLinkObject::Parse(const uint8_t* data, size_t n) {
  Reader r(data, n);
  if (!r.Has(0, kHeaderSize) || r.U32(0) != kHeaderSize || std::memcmp(data + 4, kLinkClsid, 16) != 0)
    return STG_E_INVALIDHEADER;
  ShellLinkObject l;
  uint32_t flags = r.U32(20);
  l.fileAttributes_ = r.U32(24);
  l.creationTime_ = r.U64(28);
  l.accessTime_ = r.U64(36);
  l.writeTime_ = r.U64(44);
  l.fileSize_ = r.U32(52);
  l.iconIndex_ = static_cast<int32_t>(r.U32(56));
  l.showCmd_ = static_cast<int32_t>(r.U32(60));
  l.hotKey_ = r.U16(64);
  size_t pos = kHeaderSize;
  if (flags & HasLinkTargetIDList) {
    if (!r.Has(pos, 2)) return STG_E_INVALIDHEADER;
    size_t len = r.U16(pos);
    if (!r.Has(pos + 2, len)) return STG_E_INVALIDHEADER;
    pos += 2 + len;
  }
  if (flags & HasLinkInfo) {
    if (!r.Has(pos, 0x1C)) return STG_E_INVALIDHEADER;
    size_t size = r.U32(pos);
    size_t header = r.U32(pos + 4);
    if (size < 0x1C || header < 0x1C || header > size || !r.Has(pos, size)) return STG_E_INVALIDHEADER;
    uint32_t infoFlags = r.U32(pos + 8);
    size_t end = pos + size;
    std::string base, suffix;
    uint32_t suffixOffset = r.U32(pos + 24);
    if (suffixOffset && suffixOffset < size) r.CString(pos + suffixOffset, end, suffix);
    if (infoFlags & VolumeIDAndLocalBasePath) {
      uint32_t baseOffset = r.U32(pos + 16);
      bool unicode = false;
      if (header >= 0x24 && r.Has(pos + 0x1C, 8)) {
        uint32_t wBase = r.U32(pos + 0x1C), wSuffix = r.U32(pos + 0x20);
        if (wBase && wBase < size && r.WString(pos + wBase, end, base)) {
          unicode = true;
          if (wSuffix && wSuffix < size) r.WString(pos + wSuffix, end, suffix);
        }
      }
      if (!unicode && (baseOffset >= size || !r.CString(pos + baseOffset, end, base))) return STG_E_INVALIDHEADER;
      l.path_ = base + suffix;
    } else if (infoFlags & CommonNetworkRelativeLinkAndPathSuffix) {
      size_t netOffset = r.U32(pos + 20);
      if (netOffset <= size && size - netOffset >= 0x14) {
        size_t net = pos + netOffset;
        size_t nameOffset = r.U32(net + 8);
        std::string netName;
        if (nameOffset < size - netOffset && r.CString(net + nameOffset, end, netName))
          l.path_ = suffix.empty() ? netName : netName + "\\" + suffix;
      }
    }
    pos = end;
  }
  bool unicode = flags & IsUnicode;
  auto readString = [&](std::string& out) -> bool {
    if (!r.Has(pos, 2)) return false;
    size_t count = r.U16(pos);
    size_t bytes = unicode ? count * 2 : count;
    if (!r.Has(pos + 2, bytes)) return false;
    if (unicode) {
      std::u16string u;
      for (size_t i = 0; i < count; ++i) u += static_cast<char16_t>(r.U16(pos + 2 + 2 * i));
      out = Utf16ToCp1252(u);
    } else {
      out.assign(reinterpret_cast<const char*>(data + pos + 2), count);
    }
    pos += 2 + bytes;
    return true;
  };
  if ((flags & HasName) && !readString(l.description_)) return STG_E_INVALIDHEADER;
  if ((flags & HasRelativePath) && !readString(l.relativePath_)) return STG_E_INVALIDHEADER;
  if ((flags & HasWorkingDir) && !readString(l.workDir_)) return STG_E_INVALIDHEADER;
  if ((flags & HasArguments) && !readString(l.args_)) return STG_E_INVALIDHEADER;
  if ((flags & HasIconLocation) && !readString(l.iconPath_)) return STG_E_INVALIDHEADER;
  l.curFile_ = curFile_;
  *this = l;
  return S_OK;
}

HRESULT ShellLinkObject::Save(std::string_view fileName, bool remember) {
  std::string target = path_.empty() ? std::string() : ExpandFileName(path_);
  if (!target.empty() && !(target.size() >= 3 && target[1] == ':')) return E_INVALIDARG;
  std::string bytes = Serialize();
  int error = 0;
  if (!WriteFileBytes(fileName, bytes.data(), bytes.size(), &error)) return HRESULT_FROM_WIN32(error);
  if (remember) curFile_ = std::string(fileName);
  return S_OK;
}

HRESULT ShellLinkObject::Load(std::string_view fileName, uint32_t) {
  std::vector<uint8_t> bytes;
  int error = 0;
  if (!ReadFileBytes(fileName, bytes, &error)) return HRESULT_FROM_WIN32(error);
  HRESULT hr = Parse(bytes.data(), bytes.size());
  if (SUCCEEDED(hr)) curFile_ = std::string(fileName);
  return hr;
}

}  // namespace plat
