#include "unzproto/CentralDirectory.h"

#include <algorithm>
#include <optional>

namespace inst {
namespace {

constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
constexpr std::size_t kEndRecordSize = 22;
// The end record ends in a comment of at most 0xFFFF bytes, so the last
// this many bytes of a file hold it.
constexpr std::size_t kEndRecordTail = kEndRecordSize + 0xFFFF;

constexpr std::uint32_t kLocatorSignature = 0x07064B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;

std::uint32_t U16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) { return U16(p) | U16(p + 2) << 16; }
std::uint64_t U64(const unsigned char* p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

// `tail` holds the last `size` bytes of the file. The offset in it of the end
// record nearest the end whose comment reaches exactly the end of the file;
// failing that, of the record signature nearest the end that leaves room for
// a whole record.
std::optional<std::size_t> FindEndRecord(const unsigned char* tail, std::size_t size) {
  if (size < kEndRecordSize) return std::nullopt;
  std::optional<std::size_t> nearest;
  for (std::size_t i = size - kEndRecordSize + 1; i-- > 0;) {
    if (U32(tail + i) != kEndRecordSignature) continue;
    if (!nearest) nearest = i;
    if (i + kEndRecordSize + U16(tail + i + 20) == size) return i;
  }
  return nearest;
}

bool Zip64EndAt(const ArchiveBytes& bytes, std::uint64_t at) {
  const unsigned char* r = bytes(at, kZip64EndSize);
  return r && U32(r) == kZip64EndSignature;
}

}  // namespace

CentralDirectoryFound FindCentralDirectory(std::uint64_t fileSize, const ArchiveBytes& bytes,
                                           CentralDirectoryPlace& place) {
  place = CentralDirectoryPlace{};
  if (fileSize < kEndRecordSize) return CentralDirectoryFound::NoEndRecord;
  const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kEndRecordTail));
  const std::uint64_t tailAt = fileSize - tailSize;
  const unsigned char* tail = bytes(tailAt, tailSize);
  if (!tail) return CentralDirectoryFound::NoEndRecord;
  const std::optional<std::size_t> found = FindEndRecord(tail, tailSize);
  if (!found) return CentralDirectoryFound::NoEndRecord;
  const unsigned char* record = tail + *found;
  std::uint64_t entries = U16(record + 10);
  std::uint64_t size = U32(record + 12);
  std::uint64_t offset = U32(record + 16);
  std::uint64_t end = tailAt + *found;  // `tail` is not used past this point: `bytes` may reuse it

  if (end >= kLocatorSize) {
    const std::uint64_t locatorAt = end - kLocatorSize;
    const unsigned char* locator = bytes(locatorAt, kLocatorSize);
    if (locator && U32(locator) == kLocatorSignature) {
      // Where the locator says, or, behind other data that moved every
      // offset, just in front of the locator, where writers put it.
      const std::uint64_t recorded = U64(locator + 8);
      std::uint64_t at = 0;
      if (recorded < locatorAt && locatorAt - recorded >= kZip64EndSize && Zip64EndAt(bytes, recorded))
        at = recorded;
      else if (locatorAt >= kZip64EndSize && Zip64EndAt(bytes, locatorAt - kZip64EndSize))
        at = locatorAt - kZip64EndSize;
      else
        return CentralDirectoryFound::Damaged;
      const unsigned char* zip64 = bytes(at, kZip64EndSize);
      if (!zip64) return CentralDirectoryFound::Damaged;
      entries = U64(zip64 + 32);
      size = U64(zip64 + 40);
      offset = U64(zip64 + 48);
      end = at;
    }
  }
  if (size > end) return CentralDirectoryFound::Damaged;  // more directory than file in front of its end
  place.entries = entries;
  place.end = end;
  place.start = end - size;
  place.shift = static_cast<std::int64_t>(place.start) - static_cast<std::int64_t>(std::min(offset, fileSize));
  return CentralDirectoryFound::Found;
}

}  // namespace inst
