#include "installer/ZipDataSizes.h"

#include <algorithm>

#include "installer/ZipDecl.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/Streams.h"
#include "unzproto/CentralDirectory.h"

namespace inst {

namespace {

constexpr std::uint16_t kZip64Tag = 0x0001;
constexpr std::uint32_t kMasked32 = 0xFFFFFFFF;
constexpr std::uint16_t kMasked16 = 0xFFFF;
constexpr std::int64_t kCentralHeaderSize = 46;
// Large enough that a directory of many small records costs few reads, and
// larger than the longest part of a record read at once (an extra field).
constexpr std::size_t kPieceSize = 64 * 1024;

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

}  // namespace

std::optional<std::uint64_t> LocalZip64CompressedSize(std::span<const std::uint8_t> extra) {
  plat::ByteReader field = Zip64Field(extra);
  if (!field.Has(16)) return std::nullopt;
  field.U64();  // the uncompressed size
  return field.U64();
}

const std::uint8_t* TCentralDirectory::Bytes(std::int64_t at, std::size_t len) {
  if (at < 0 || at > fileSize_ || static_cast<std::int64_t>(len) > fileSize_ - at) return nullptr;
  const std::int64_t held = static_cast<std::int64_t>(piece_.size());
  if (at >= pieceAt_ && at + static_cast<std::int64_t>(len) <= pieceAt_ + held) return piece_.data() + (at - pieceAt_);
  const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(std::max(kPieceSize, len), fileSize_ - at));
  piece_.resize(want);
  if (stream_.Seek(at, plat::soFromBeginning) != at ||
      stream_.Read(piece_.data(), static_cast<std::int64_t>(want)) != static_cast<std::int64_t>(want)) {
    piece_.clear();
    return nullptr;
  }
  pieceAt_ = at;
  return piece_.data();
}

void TCentralDirectory::Open() {
  opened_ = true;
  fileSize_ = stream_.Size();
  CentralDirectoryPlace place;
  const CentralDirectoryFound found = FindCentralDirectory(
      static_cast<std::uint64_t>(std::max<std::int64_t>(fileSize_, 0)), [this](std::uint64_t at, std::size_t len) {
        return at > static_cast<std::uint64_t>(fileSize_) ? nullptr : Bytes(static_cast<std::int64_t>(at), len);
      },
      place);
  // Without any end record the local headers are all there is.
  if (found == CentralDirectoryFound::NoEndRecord) return;
  if (found == CentralDirectoryFound::Damaged) {
    damaged_ = true;
    return;
  }
  next_ = static_cast<std::int64_t>(place.start);
  end_ = static_cast<std::int64_t>(place.end);
  recordsLeft_ = place.entries;
  shift_ = place.shift;
}

bool TCentralDirectory::NextRecord(std::int64_t& headerAt, std::uint64_t& size, std::uint64_t& uncompressedSize) {
  while (!damaged_ && recordsLeft_ > 0 && next_ < end_) {
    const std::uint8_t* fixed = next_ + kCentralHeaderSize <= end_ ? Bytes(next_, kCentralHeaderSize) : nullptr;
    plat::ByteReader r(fixed, fixed ? kCentralHeaderSize : 0);
    if (!fixed || r.U32() != CentralHeaderSignature) {
      damaged_ = true;  // the claim goes on where the file holds no record
      return false;
    }
    r.Skip(16);
    std::uint64_t compressed = r.U32();
    std::uint64_t uncompressed = r.U32();
    const std::uint16_t nameSize = r.U16(), extraSize = r.U16(), commentSize = r.U16();
    const std::uint16_t disk = r.U16();
    r.Skip(6);
    std::uint64_t localOffset = r.U32();
    const std::int64_t extraAt = next_ + kCentralHeaderSize + nameSize;
    const std::int64_t recordEnd = extraAt + extraSize + commentSize;
    const std::uint8_t* extra = recordEnd <= end_ ? Bytes(extraAt, extraSize) : nullptr;
    if (!extra) {
      damaged_ = true;  // a record cut short by the directory's end or the file's
      return false;
    }
    next_ = recordEnd;
    --recordsLeft_;
    // The ZIP64 field holds only the values whose own field is masked, in this order.
    plat::ByteReader zip64 = Zip64Field(std::span<const std::uint8_t>(extra, extraSize));
    if (uncompressed == kMasked32) uncompressed = zip64.U64();
    if (compressed == kMasked32) compressed = zip64.U64();
    if (localOffset == kMasked32) localOffset = zip64.U64();
    if (disk == kMasked16) zip64.U32();
    if (!zip64.Ok() || localOffset > static_cast<std::uint64_t>(fileSize_)) continue;
    headerAt = static_cast<std::int64_t>(localOffset) + shift_;
    size = compressed;
    uncompressedSize = uncompressed;
    return true;
  }
  return false;
}

std::optional<std::uint64_t> TCentralDirectory::DataSize(std::int64_t headerAt) {
  if (!opened_) Open();
  // Records of entries the scan has passed are never asked for again.
  ahead_.erase(ahead_.begin(), ahead_.lower_bound(headerAt));
  if (const auto it = ahead_.find(headerAt); it != ahead_.end()) return it->second;
  std::int64_t at = 0;
  std::uint64_t size = 0, uncompressed = 0;
  while (NextRecord(at, size, uncompressed)) {
    if (at == headerAt) return size;
    if (at > headerAt) ahead_.emplace(at, size);
  }
  return std::nullopt;
}

std::uint64_t TCentralDirectory::UncompressedTotal() {
  if (!opened_) Open();
  std::uint64_t total = 0, size = 0, uncompressed = 0;
  std::int64_t at = 0;
  while (NextRecord(at, size, uncompressed))
    total = uncompressed > UINT64_MAX - total ? UINT64_MAX : total + uncompressed;
  return total;
}

}  // namespace inst
