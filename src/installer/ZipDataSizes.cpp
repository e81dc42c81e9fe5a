#include "installer/ZipDataSizes.h"

#include <algorithm>
#include <vector>

#include "installer/ZipDecl.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/Streams.h"

namespace inst {

namespace {

constexpr std::uint16_t kZip64Tag = 0x0001;
constexpr std::uint32_t kMasked32 = 0xFFFFFFFF;
constexpr std::uint16_t kMasked16 = 0xFFFF;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::int64_t kZip64EndSize = 56;
constexpr std::int64_t kZip64LocatorSize = 20;
constexpr std::int64_t kCentralHeaderSize = 46;
// The end record's comment is at most 65535 bytes long.
constexpr std::int64_t kLongestTail = EndOfCentralSize + 0xFFFF;

// The data of the ZIP64 extra field among the extra fields, empty when none.
plat::ByteReader Zip64Field(std::span<const std::uint8_t> extra) {
  plat::ByteReader fields(extra);
  while (fields.Has(4)) {
    const std::uint16_t tag = fields.U16();
    const std::uint16_t size = fields.U16();
    plat::ByteReader field = fields.Sub(size);
    if (!fields.Ok()) break;
    if (tag == kZip64Tag) return field;
  }
  return plat::ByteReader(nullptr, 0);
}

bool ReadAt(plat::TStream& stream, std::int64_t at, void* out, std::int64_t size) {
  return at >= 0 && stream.Seek(at, plat::soFromBeginning) == at && stream.Read(out, size) == size;
}

}  // namespace

std::optional<std::uint64_t> LocalZip64CompressedSize(std::span<const std::uint8_t> extra) {
  plat::ByteReader field = Zip64Field(extra);
  if (!field.Has(16)) return std::nullopt;
  field.U64();  // the uncompressed size
  return field.U64();
}

std::map<std::int64_t, std::uint64_t> CentralDataSizes(plat::TStream& stream) {
  std::map<std::int64_t, std::uint64_t> sizes;
  const std::int64_t fileSize = stream.Size();
  if (fileSize < EndOfCentralSize) return sizes;

  // The end record: the last signature in the tail that leaves room for it.
  const std::int64_t tailStart = fileSize - std::min(fileSize, kLongestTail);
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(fileSize - tailStart));
  if (!ReadAt(stream, tailStart, tail.data(), static_cast<std::int64_t>(tail.size()))) return sizes;
  std::int64_t end = -1;
  for (std::int64_t i = static_cast<std::int64_t>(tail.size()) - EndOfCentralSize; i >= 0; --i) {
    if (plat::ByteReader(tail.data() + i, 4).U32() == EndOfCentralSignature) {
      end = i;
      break;
    }
  }
  if (end < 0) return sizes;
  plat::ByteReader record(tail.data() + end, EndOfCentralSize);
  record.Skip(10);
  std::uint64_t count = record.U16();
  std::uint64_t centralSize = record.U32();
  std::uint64_t centralOffset = record.U32();
  std::int64_t centralEnd = tailStart + end;  // where the directory ends in the file

  if (count == kMasked16 || centralSize == kMasked32 || centralOffset == kMasked32) {
    // The ZIP64 end record, which lies just before its locator.
    const std::int64_t locatorAt = centralEnd - kZip64LocatorSize;
    std::uint8_t locator[kZip64LocatorSize], zip64End[kZip64EndSize];
    if (!ReadAt(stream, locatorAt, locator, sizeof locator) ||
        plat::ByteReader(locator, 4).U32() != kZip64LocatorSignature)
      return sizes;
    centralEnd = locatorAt - kZip64EndSize;
    if (!ReadAt(stream, centralEnd, zip64End, sizeof zip64End)) return sizes;
    plat::ByteReader z(zip64End, sizeof zip64End);
    if (z.U32() != kZip64EndSignature) return sizes;
    z.Skip(28);
    count = z.U64();
    centralSize = z.U64();
    centralOffset = z.U64();
  }
  if (centralSize > static_cast<std::uint64_t>(centralEnd)) return sizes;
  // Data in front of the archive (a self-extractor's program) moves every offset by as much.
  const std::int64_t centralStart = centralEnd - static_cast<std::int64_t>(centralSize);
  const std::int64_t shift = centralStart - static_cast<std::int64_t>(std::min<std::uint64_t>(centralOffset, INT64_MAX));

  std::vector<std::uint8_t> directory(static_cast<std::size_t>(centralSize));
  if (!ReadAt(stream, centralStart, directory.data(), static_cast<std::int64_t>(directory.size()))) return sizes;
  plat::ByteReader all(directory.data(), directory.size());
  for (std::uint64_t n = 0; n < count && all.Has(kCentralHeaderSize); ++n) {
    if (all.U32() != CentralHeaderSignature) break;
    all.Skip(16);
    std::uint64_t compressed = all.U32();
    const std::uint32_t uncompressed = all.U32();
    const std::uint16_t nameSize = all.U16(), extraSize = all.U16(), commentSize = all.U16();
    const std::uint16_t disk = all.U16();
    all.Skip(6);
    std::uint64_t localOffset = all.U32();
    all.Skip(nameSize);
    plat::ByteReader extra = all.Sub(extraSize);
    all.Skip(commentSize);
    if (!all.Ok()) break;
    // The ZIP64 field holds only the values whose own field is masked, in this order.
    plat::ByteReader zip64 = Zip64Field(extra.Bytes(extra.Remaining()));
    if (uncompressed == kMasked32) zip64.U64();
    if (compressed == kMasked32) compressed = zip64.U64();
    if (localOffset == kMasked32) localOffset = zip64.U64();
    if (disk == kMasked16) zip64.U32();
    if (!zip64.Ok() || localOffset > static_cast<std::uint64_t>(fileSize)) continue;
    sizes[static_cast<std::int64_t>(localOffset) + shift] = compressed;
  }
  return sizes;
}

}  // namespace inst
