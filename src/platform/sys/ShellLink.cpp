/*
 * Implements a shell link object whose fields are set and read as strings, and which is saved to
 * and loaded from the binary link format. That format is a fixed 0x4C-byte header, optional link
 * info with a volume ID and a local base path, counted strings, then a zero terminal block. Save
 * refuses targets that are not drive paths and texts too long for their 16-bit count. It then
 * takes the target's attributes, times, size and volume serial from the host through
 * ReadTargetFacts and writes what Serialize builds. Load reads the file and Parse fills a fresh
 * object, which replaces this one only when the whole parse succeeds. Texts are Windows-1252 in
 * memory.
 */
#include "platform/sys/ShellLink.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Errors.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/PathState.h"
#include "platform/sys/Paths.h"

namespace plat {
namespace {

// The shell link class identity {00021401-0000-0000-C000-000000000046} as stored.
constexpr uint8_t kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// Also the first field of every link; Parse refuses any other value.
constexpr uint32_t kHeaderSize = 0x4C;

// Bits of the header's link flags; the strings follow in this bit order.
constexpr uint32_t HasLinkTargetIDList = 0x001;
constexpr uint32_t HasLinkInfo = 0x002;
constexpr uint32_t HasName = 0x004;
constexpr uint32_t HasRelativePath = 0x008;
constexpr uint32_t HasWorkingDir = 0x010;
constexpr uint32_t HasArguments = 0x020;
constexpr uint32_t HasIconLocation = 0x040;
constexpr uint32_t IsUnicode = 0x080;

// Bits of the link info's own flags.
constexpr uint32_t VolumeIDAndLocalBasePath = 0x1;
constexpr uint32_t CommonNetworkRelativeLinkAndPathSuffix = 0x2;
constexpr uint32_t DRIVE_FIXED = 3;

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;

// Converts a Unix time to 100 ns ticks since 1601; times before 1970 give 0, and one second after
// 1970 gives kEpochDelta + 10000000.
uint64_t FileTime(const struct statx_timestamp& t) {
  constexpr uint64_t kEpochDelta = 116444736000000000ull;  // 1601 -> 1970 in 100 ns
  if (t.tv_sec < 0) return 0;
  return kEpochDelta + static_cast<uint64_t>(t.tv_sec) * 10000000ull + static_cast<uint64_t>(t.tv_nsec) / 100;
}

// A path on a drive ("C:\..."): the only targets a link here stores.
bool IsDrivePath(const std::string& path) { return path.size() >= 3 && path[1] == ':'; }

// Acts like a fixed buffer of bufferSize characters with a terminator: "abcdef" with 4 gives
// "abc", and 0 means no limit.
std::string Cut(const std::string& s, size_t bufferSize) {
  if (bufferSize == 0 || s.size() < bufferSize) return s;
  return s.substr(0, bufferSize - 1);
}

// The string data counts a text's UTF-16 units in 16 bits.
constexpr size_t kMaxLinkText = 0xFFFF;

// Measured in UTF-16 units, because that is what the stored count counts.
bool FitsLinkText(const std::string& text) { return Cp1252ToUtf16(text).size() <= kMaxLinkText; }

// One string of the string data: a count of characters and UTF-16 units.
void PutString(std::string& b, const std::string& text) {
  std::u16string u = Cp1252ToUtf16(text);
  // The count is in UTF-16 units and no terminator is written.
  PutLe16(b, static_cast<uint16_t>(u.size()));
  for (char16_t c : u) PutLe16(b, static_cast<uint16_t>(c));
}

// The target relative to the folder of a reference file; empty across drives.
std::string RelativeTo(const std::string& reference, const std::string& target) {
  std::string ref = ExpandFileName(reference);
  std::string tgt = ExpandFileName(target);
  // Different drives, compared without case, or too-short paths give no relative path.
  if (ref.size() < 2 || tgt.size() < 2 || !AnsiSameText(ExtractFileDrive(ref), ExtractFileDrive(tgt))) return "";
  // Both are expanded, so their separators are all "\".
  std::vector<std::string> from = detail::PathComponents(ExtractFilePath(ref).substr(2));
  std::vector<std::string> to = detail::PathComponents(tgt.substr(2));
  size_t common = 0;
  while (common < from.size() && common + 1 < to.size() && AnsiSameText(from[common], to[common])) ++common;
  std::string rel;
  for (size_t i = common; i < from.size(); ++i) rel += "..\\";
  if (rel.empty()) rel = ".\\";
  for (size_t i = common; i < to.size(); ++i) rel += to[i] + (i + 1 < to.size() ? "\\" : "");
  return rel;
}

// A NUL-terminated 8-bit text at `at` that must end inside `in`; `out` is
// cleared first.
bool CStringAt(ByteReader in, size_t at, std::string& out) {
  out.clear();
  if (!in.Seek(at)) return false;
  while (in.Has(1)) {
    const uint8_t c = in.U8();
    if (c == 0) return true;
    out += static_cast<char>(c);
  }
  return false;
}

// The same for a UTF-16 text; `out` is set only when the text ends in time.
bool WStringAt(ByteReader in, size_t at, std::string& out) {
  std::u16string u;
  if (!in.Seek(at)) return false;
  while (in.Has(2)) {
    const char16_t c = in.U16();
    if (c == 0) {
      out = Utf16ToCp1252(u);
      return true;
    }
    u += c;
  }
  return false;
}

}  // namespace

ShellLinkObject::ShellLinkObject() = default;

HRESULT ShellLinkObject::SetPath(std::string_view path) {
  path_ = std::string(path);
  return S_OK;
}
// Only the buffer size applies; the flags are ignored.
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
  // Only the reference file is kept; the relative path is worked out again from the current target
  // each time, and a path loaded from a file is dropped.
  relativeRef_ = std::string(referencePath);
  relativePath_.clear();
  return S_OK;
}
std::string ShellLinkObject::GetRelativePath() const {
  // A reference set here wins over a relative path loaded by Parse.
  if (!relativeRef_.empty() && !path_.empty()) return RelativeTo(relativeRef_, path_);
  return relativePath_;
}

ShellLinkObject::TargetFacts ShellLinkObject::ReadTargetFacts() const {
  // Starts from the facts loaded with the link; host values replace them only for a drive target,
  // and the file times and size only when statx succeeds.
  TargetFacts facts = target_;
  const std::string target = path_.empty() ? std::string() : ExpandFileName(path_);
  if (!IsDrivePath(target)) return facts;
  const PathResult host = HostPath(target);
  struct statx st;
  constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;
  if (host && statx(AT_FDCWD, host.path.c_str(), 0, kWanted, &st) == 0) {
    const bool folder = S_ISDIR(st.stx_mode);
    // Folder or archive, plus read-only when the owner lacks write permission.
    facts.attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.stx_mode & S_IWUSR)) facts.attributes |= FILE_ATTRIBUTE_READONLY;
    // The size is cut to 32 bits; folders get 0.
    facts.size = folder ? 0 : static_cast<uint32_t>(st.stx_size);
    // The birth time where the file system keeps one; the status change
    // time would say when the file was last renamed or had its rights set.
    facts.created = (st.stx_mask & STATX_BTIME) ? FileTime(st.stx_btime) : 0;
    facts.accessed = FileTime(st.stx_atime);
    facts.written = FileTime(st.stx_mtime);
  }
  const std::string root = DriveRoot(target[0]);
  struct stat rootSt;
  if (!root.empty() && stat(root.c_str(), &rootSt) == 0)
    facts.volumeSerial = static_cast<uint32_t>(rootSt.st_dev * 2654435761u);
  return facts;
}

std::string ShellLinkObject::Serialize(const TargetFacts& facts) const {
  const std::string target = path_.empty() ? std::string() : ExpandFileName(path_);
  const bool local = IsDrivePath(target);

  std::string relative = GetRelativePath();
  // Flags are settled first, since the header stores them before any string; strings are always
  // written as UTF-16 and no ID list is written.
  uint32_t flags = IsUnicode;
  if (local) flags |= HasLinkInfo;
  if (!description_.empty()) flags |= HasName;
  if (!relative.empty()) flags |= HasRelativePath;
  if (!workDir_.empty()) flags |= HasWorkingDir;
  if (!args_.empty()) flags |= HasArguments;
  if (!iconPath_.empty()) flags |= HasIconLocation;

  std::string b;
  PutLe32(b, kHeaderSize);
  b.append(reinterpret_cast<const char*>(kLinkClsid), 16);
  PutLe32(b, flags);
  PutLe32(b, facts.attributes);
  PutLe64(b, facts.created);
  PutLe64(b, facts.accessed);
  PutLe64(b, facts.written);
  PutLe32(b, facts.size);
  PutLe32(b, static_cast<uint32_t>(iconIndex_));
  PutLe32(b, static_cast<uint32_t>(showCmd_));
  PutLe16(b, hotKey_);
  // The remaining header fields are written as zero.
  PutLe16(b, 0);
  PutLe32(b, 0);
  PutLe32(b, 0);

  if (local) {
    // Link info: a volume ID for the drive and the local base path.
    size_t start = b.size();
    const uint32_t headerSize = 0x1C;
    const uint32_t volumeSize = 0x11;  // 16 bytes and an empty label
    uint32_t baseOffset = headerSize + volumeSize;
    // For target "C:\x": baseOffset is 0x1C + 0x11 = 45, suffixOffset is 45 + 4 + 1 = 50, and
    // total is 51, the size the block really has.
    uint32_t suffixOffset = baseOffset + static_cast<uint32_t>(target.size()) + 1;
    uint32_t total = suffixOffset + 1;
    PutLe32(b, total);
    PutLe32(b, headerSize);
    PutLe32(b, VolumeIDAndLocalBasePath);
    PutLe32(b, headerSize);  // volume ID offset
    PutLe32(b, baseOffset);
    PutLe32(b, 0);  // no network link
    PutLe32(b, suffixOffset);
    PutLe32(b, volumeSize);
    PutLe32(b, DRIVE_FIXED);
    PutLe32(b, facts.volumeSerial);
    PutLe32(b, 0x10);  // label offset: right after the volume ID's fields
    b += '\0';
    b += target;
    b += '\0';
    b += '\0';  // empty common path suffix
    SetLe32(b, start, static_cast<uint32_t>(b.size() - start));
  }

  // Same order as Parse reads them.
  if (flags & HasName) PutString(b, description_);
  if (flags & HasRelativePath) PutString(b, relative);
  if (flags & HasWorkingDir) PutString(b, workDir_);
  if (flags & HasArguments) PutString(b, args_);
  if (flags & HasIconLocation) PutString(b, iconPath_);
  PutLe32(b, 0);  // terminal block of the extra data
  return b;
}

HRESULT ShellLinkObject::Parse(const uint8_t* data, size_t n) {
  ByteReader r(data, n);
  if (!r.Has(kHeaderSize) || r.U32() != kHeaderSize || std::memcmp(r.Bytes(16).data(), kLinkClsid, 16) != 0)
    return STG_E_INVALIDHEADER;
  // Fields go into a fresh object, so a failed parse leaves this one unchanged.
  ShellLinkObject l;
  uint32_t flags = r.U32();
  l.target_.attributes = r.U32();
  l.target_.created = r.U64();
  l.target_.accessed = r.U64();
  l.target_.written = r.U64();
  l.target_.size = r.U32();
  l.iconIndex_ = r.I32();
  l.showCmd_ = r.I32();
  l.hotKey_ = r.U16();
  // Jumps past the header's reserved fields.
  r.Seek(kHeaderSize);
  if (flags & HasLinkTargetIDList) {
    // The ID list is a 16-bit length and bytes that are skipped unread.
    const size_t len = r.U16();
    if (!r.Skip(len)) return STG_E_INVALIDHEADER;
  }
  if (flags & HasLinkInfo) {
    if (!r.Has(0x1C)) return STG_E_INVALIDHEADER;
    // A copy peeks at the two size fields without moving r.
    ByteReader sizes = r;
    const size_t size = sizes.U32();
    const size_t header = sizes.U32();
    // The block must hold its 0x1C-byte header and fit in the data left.
    if (size < 0x1C || header < 0x1C || header > size || !r.Has(size)) return STG_E_INVALIDHEADER;
    // Offsets inside the link info count from its start.
    const ByteReader info = r.Sub(size);
    ByteReader fields = info;
    fields.Skip(8);
    const uint32_t infoFlags = fields.U32();
    fields.Skip(4);  // volume ID offset
    const uint32_t baseOffset = fields.U32();
    const size_t netOffset = fields.U32();
    const uint32_t suffixOffset = fields.U32();
    std::string base, suffix;
    // The 8-bit suffix is read first; a Unicode one can replace it below.
    if (suffixOffset && suffixOffset < size) CStringAt(info, suffixOffset, suffix);
    if (infoFlags & VolumeIDAndLocalBasePath) {
      bool unicode = false;
      // A header of 0x24 bytes or more carries Unicode offsets; a Unicode base path is used when
      // it has a terminator.
      if (header >= 0x24) {
        const uint32_t wBase = fields.U32();
        const uint32_t wSuffix = fields.U32();
        if (wBase && wBase < size && WStringAt(info, wBase, base)) {
          unicode = true;
          if (wSuffix && wSuffix < size) WStringAt(info, wSuffix, suffix);
        }
      }
      // A local link without a readable base path fails the whole parse.
      if (!unicode && (baseOffset >= size || !CStringAt(info, baseOffset, base))) return STG_E_INVALIDHEADER;
      l.path_ = base + suffix;
    } else if (infoFlags & CommonNetworkRelativeLinkAndPathSuffix) {
      // A network link needs 0x14 bytes at its offset; when the name cannot be read, path_ stays
      // empty and parsing goes on.
      if (netOffset <= size && size - netOffset >= 0x14) {
        ByteReader net = info;
        net.Seek(netOffset + 8);
        const size_t nameOffset = net.U32();
        std::string netName;
        if (nameOffset < size - netOffset && CStringAt(info, netOffset + nameOffset, netName))
          l.path_ = suffix.empty() ? netName : netName + "\\" + suffix;
      }
    }
  }
  // With IsUnicode the counts are UTF-16 units; otherwise they are bytes.
  bool unicode = flags & IsUnicode;
  auto readString = [&](std::string& out) -> bool {
    const size_t count = r.U16();
    // The length is checked before reading, so a short file fails instead of reading past the end.
    if (!r.Has(unicode ? count * 2 : count)) return false;
    if (unicode) {
      std::u16string u;
      for (size_t i = 0; i < count; ++i) u += static_cast<char16_t>(r.U16());
      out = Utf16ToCp1252(u);
    } else {
      std::span<const uint8_t> text = r.Bytes(count);
      out.assign(reinterpret_cast<const char*>(text.data()), text.size());
    }
    return true;
  };
  if ((flags & HasName) && !readString(l.description_)) return STG_E_INVALIDHEADER;
  if ((flags & HasRelativePath) && !readString(l.relativePath_)) return STG_E_INVALIDHEADER;
  if ((flags & HasWorkingDir) && !readString(l.workDir_)) return STG_E_INVALIDHEADER;
  if ((flags & HasArguments) && !readString(l.args_)) return STG_E_INVALIDHEADER;
  if ((flags & HasIconLocation) && !readString(l.iconPath_)) return STG_E_INVALIDHEADER;
  // The remembered file name is carried over because the fresh object has none.
  l.curFile_ = curFile_;
  *this = l;
  return S_OK;
}

HRESULT ShellLinkObject::Save(std::string_view fileName, bool remember) {
  const std::string target = path_.empty() ? std::string() : ExpandFileName(path_);
  // An empty target is allowed and writes a link without link info.
  if (!target.empty() && !IsDrivePath(target)) return E_INVALIDARG;
  // A longer text would not fit its 16-bit count and the link would read back
  // as garbage; it is refused before anything is written.
  for (const std::string* text : {&description_, &workDir_, &args_, &iconPath_})
    if (!FitsLinkText(*text)) return E_INVALIDARG;
  if (!FitsLinkText(GetRelativePath())) return E_INVALIDARG;
  const std::string bytes = Serialize(ReadTargetFacts());
  int error = 0;
  // A write error is returned as an HRESULT, and curFile_ is left alone.
  if (!WriteFileBytes(fileName, bytes.data(), bytes.size(), &error)) return HRESULT_FROM_WIN32(error);
  if (remember) curFile_ = std::string(fileName);
  return S_OK;
}

HRESULT ShellLinkObject::Load(std::string_view fileName, uint32_t) {
  std::vector<uint8_t> bytes;
  int error = 0;
  if (!ReadFileBytes(fileName, bytes, &error)) return HRESULT_FROM_WIN32(error);
  HRESULT hr = Parse(bytes.data(), bytes.size());
  // The file name is remembered only when the parse succeeded; the flags are ignored.
  if (SUCCEEDED(hr)) curFile_ = std::string(fileName);
  return hr;
}

}  // namespace plat
