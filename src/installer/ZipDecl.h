// Declarations of the archive component: the entry record read from a local
// header, the option sets and the event types.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/gfx/Object.h"

namespace inst {

// A set of enumeration members, one bit per member (member 0 is bit 0).
template <class E>
class OptionSet {
 public:
  constexpr OptionSet() = default;
  constexpr OptionSet(std::initializer_list<E> members) {
    for (E m : members) Include(m);
  }
  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr void Include(E m) { bits_ |= Bit(m); }
  constexpr void Exclude(E m) { bits_ &= ~Bit(m); }
  constexpr unsigned Bits() const { return bits_; }
  constexpr bool operator==(const OptionSet&) const = default;

 private:
  static constexpr unsigned Bit(E m) { return 1u << static_cast<unsigned>(m); }
  unsigned bits_ = 0;
};

enum AddOptsEnum {
  AddDirNames, AddRecurseDirs, AddMove, AddFreshen, AddUpdate, AddZipTime, AddForceDOS,
  AddHiddenFiles, AddEncrypt
};
enum ExtrOptsEnum { ExtrDirNames, ExtrOverWrite, ExtrFreshen, ExtrUpdate, ExtrTest };
enum SFXOptsEnum { SFXAskCmdLine, SFXAskFiles, SFXHideOverWriteBox };
enum OvrOpts { OvrConfirm, OvrAlways, OvrNever };

using AddOpts = OptionSet<AddOptsEnum>;
using ExtrOpts = OptionSet<ExtrOptsEnum>;
using SFXOpts = OptionSet<SFXOptsEnum>;

// Signatures of the ZIP format's records.
inline constexpr std::uint32_t LocalHeaderSignature = 0x04034B50;
inline constexpr std::uint32_t CentralHeaderSignature = 0x02014B50;
inline constexpr std::uint32_t EndOfCentralSignature = 0x06054B50;
// Bytes of a local header after its signature, and the end record's least size.
inline constexpr int LocalHeaderRest = 26;
inline constexpr int EndOfCentralSize = 22;

// One archive entry: the local header's fields after the signature, then the name.
struct ZipDirEntry {
  std::uint16_t VersionNeeded = 0;
  std::uint16_t GeneralFlags = 0;
  std::uint16_t CompressionMethod = 0;
  std::uint16_t ModTime = 0;  // DOS time
  std::uint16_t ModDate = 0;  // DOS date
  std::uint32_t Crc32 = 0;
  std::uint32_t CompressedSize = 0;
  std::uint32_t UncompressedSize = 0;
  std::uint16_t FileNameLength = 0;
  std::uint16_t ExtraFieldLength = 0;
  std::string FileName;
};

enum ProgressType { ProgrFileStart = 0, ProgrStep = 1, ProgrBatchEnd = 2 };

using TProgressEvent = std::function<void(plat::TObject* Sender, ProgressType ProgrType,
                                          const std::string& Filename, std::int64_t FileSize)>;
using TMessageEvent = std::function<void(plat::TObject* Sender, int ErrCode, const std::string& Message)>;

}  // namespace inst
