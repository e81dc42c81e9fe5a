#include "installer/ZipHeaderScan.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "installer/ZipDataSizes.h"
#include "installer/ZipHeaderInput.h"
#include "installer/ZipMessage.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/Exceptions.h"

namespace inst {

namespace {

constexpr int kMaxTries = 60000;
// Longest name kept of an entry: its buffer has 256 bytes with the NUL.
constexpr std::size_t kMaxEntryName = 255;
constexpr std::uint32_t kMaskedSize = 0xFFFFFFFF;
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;

// The local header leaves the size of the data to a ZIP64 field or a data descriptor.
bool HasUnstatedSize(const ZipDirEntry& e) {
  return e.CompressedSize == kMaskedSize || e.UncompressedSize == kMaskedSize ||
         (e.GeneralFlags & kDataDescriptorFlag) != 0;
}

// How many bytes of data follow the entry's header and extra field.
std::uint64_t DataSize(const ZipDirEntry& e, std::int64_t headerAt, const std::vector<std::uint8_t>& extra,
                       TCentralDirectory& central) {
  if (!HasUnstatedSize(e)) return e.CompressedSize;
  // A streaming tool writes its sizes (ZIP64 ones too) only after the data.
  if (e.GeneralFlags & kDataDescriptorFlag) {
    if (const auto size = central.DataSize(headerAt)) return *size;
    // Without its directory such an entry cannot be passed over, and no
    // later header can be trusted to be one.
    if (central.Damaged()) throw plat::EStreamError("Error 3 reading Zip file");
  }
  if (e.CompressedSize == kMaskedSize || e.UncompressedSize == kMaskedSize)
    if (const auto zip64 = LocalZip64CompressedSize(extra)) return *zip64;
  return e.CompressedSize;
}

// Reads the header fields after the signature and the name, cut to its
// buffer; false when the file ends first.
bool ReadHeader(ZipHeaderInput& in, ZipDirEntry& entry) {
  std::uint8_t h[LocalHeaderRest];
  if (in.Read(h, LocalHeaderRest) != LocalHeaderRest) return false;
  plat::ByteReader fields(h, sizeof h);
  entry.VersionNeeded = fields.U16();
  entry.GeneralFlags = fields.U16();
  entry.CompressionMethod = fields.U16();
  entry.ModTime = fields.U16();
  entry.ModDate = fields.U16();
  entry.Crc32 = fields.U32();
  entry.CompressedSize = fields.U32();
  entry.UncompressedSize = fields.U32();
  entry.FileNameLength = fields.U16();
  entry.ExtraFieldLength = fields.U16();
  // The name buffer holds 255 characters and its NUL; a longer name is cut
  // there and the rest of it passed over.
  char name[kMaxEntryName + 1] = {};
  const std::int64_t kept = std::min<std::int64_t>(entry.FileNameLength, kMaxEntryName);
  const std::int64_t rest = entry.FileNameLength - kept;
  if (in.Read(name, kept) != kept) return false;
  if (rest > 0) {
    const std::int64_t expected = in.Position() + rest;
    if (expected > in.Size() || in.SeekRelative(rest) != expected) return false;
  }
  entry.FileName.assign(name, strnlen(name, sizeof name));
  return true;
}

}  // namespace

void ScanHeaders(ZipHeaderInput& in, const TZipHeaderScanResult& out) {
  auto& entries = out.entries;
  // Asked only by entries whose sizes follow their data, and read only as far as they need.
  TCentralDirectory central(in.Stream());
  bool scanning = true;
  int tries = 0;
  for (;;) {
    std::uint32_t signature = 0;
    if (scanning) {
      std::uint8_t b = 0;
      if (!in.ReadByte(b) || ++tries > kMaxTries) {
        ShowZipMessage("No valid zip entries found");
        return;
      }
      if (b != 'P') continue;
      bool matched = true;
      for (std::uint8_t want : {std::uint8_t('K'), std::uint8_t(3), std::uint8_t(4)}) {
        if (!in.ReadByte(b)) {
          ShowZipMessage("No valid zip entries found");
          return;
        }
        if (b != want) {
          matched = false;
          break;
        }
      }
      if (!matched) continue;
      scanning = false;
      signature = LocalHeaderSignature;
      out.firstHeaderOffset = static_cast<std::int32_t>(in.Position() - 4);
    } else {
      std::uint8_t sig[4];
      if (in.Read(sig, 4) < 4) throw plat::EStreamError("Error reading Zip File");
      signature = plat::ByteReader(sig, sizeof sig).U32();
    }

    if (signature == LocalHeaderSignature) {
      const std::int64_t headerAt = in.Position() - 4;
      auto entry = std::make_unique<ZipDirEntry>();
      if (!ReadHeader(in, *entry)) {
        if (entries.empty()) {
          scanning = true;
          continue;
        }
        throw plat::EStreamError("Error 2 reading Zip file");
      }
      const std::int64_t stated = HasUnstatedSize(*entry) ? 0 : entry->CompressedSize;
      if (in.Position() + entry->ExtraFieldLength + stated > in.Size() - EndOfCentralSize) {
        if (entries.empty()) {
          scanning = true;
          continue;
        }
        throw plat::EStreamError("Error 3 reading Zip file");
      }
      std::vector<std::uint8_t> extra(entry->ExtraFieldLength);
      if (in.Read(extra.data(), entry->ExtraFieldLength) != entry->ExtraFieldLength)
        throw plat::EStreamError("Error 4 reading Zip file");
      const std::uint64_t dataSize = DataSize(*entry, headerAt, extra, central);
      if (dataSize > static_cast<std::uint64_t>(std::max<std::int64_t>(0, in.Size() - EndOfCentralSize - in.Position()))) {
        if (entries.empty()) {
          scanning = true;
          continue;
        }
        throw plat::EStreamError("Error 3 reading Zip file");
      }
      // A data descriptor after the data is passed over by the signature loop.
      const std::int64_t expected = in.Position() + static_cast<std::int64_t>(dataSize);
      if (in.SeekRelative(static_cast<std::int64_t>(dataSize)) != expected)
        throw plat::EStreamError("Error 5 reading Zip file");
      entries.push_back(std::move(entry));
      continue;
    }
    if (signature == CentralHeaderSignature || signature == EndOfCentralSignature) return;
  }
}

}  // namespace inst
