/*
 * Checks each entry's local header against its central directory record before the entry is read,
 * decoding the little-endian fields of both itself. Open finds the directory through
 * FindCentralDirectory, with Central serving its reads from a private block, and sets the walk to
 * the first record. Check must then be called with rising indexes: it moves next_ and nextIndex_
 * forward record by record and refuses any index below them. Local reads through the archive
 * source into local_, which each call overwrites. On success Check gives the entry's data bounds
 * and its host-spelled name.
 */
#include "unzlib/EntryHeaders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <unistd.h>
#include <zip.h>

#include "unzlib/ArchiveSource.h"
#include "unzlib/StoredName.h"
#include "unzproto/CentralDirectory.h"

namespace unz {
namespace {

// The smallest read Central makes, so a run of short records is served from one read; a longer
// request grows the block to fit it.
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::uint32_t kCentralSig = 0x02014B50, kLocalSig = 0x04034B50;
constexpr std::size_t kCentralSize = 46, kLocalSize = 30;
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::uint16_t kEncrypted = 0x0001, kStreamed = 0x0008;

// Each byte is cast to unsigned char before shifting, so a byte such as 0x80 adds 0x80 and not a
// sign-extended value.
std::uint16_t U16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}
std::uint32_t U32(const char* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }
std::uint64_t U64(const char* p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

// The 64-bit values of an extra field's ZIP64 record, each present only when
// its 32-bit field says so; false when the record is missing or too short.
struct Wide {
  std::uint64_t* value;
  bool wanted;
};
// Values are taken in the order of `fields`, and only the wanted ones occupy the record: with just
// the size and the offset wanted, the size is read at the record's start and the offset 8 bytes
// on. When nothing is wanted, the extra field is not scanned and the result is true.
bool ReadZip64(const char* extra, std::size_t size, std::initializer_list<Wide> fields) {
  bool any = false;
  for (const Wide& f : fields) any = any || f.wanted;
  if (!any) return true;
  for (std::size_t at = 0; at + 4 <= size;) {
    const std::uint16_t id = U16(extra + at), len = U16(extra + at + 2);
    if (at + 4 + len > size) break;
    if (id == 0x0001) {
      std::size_t pos = at + 4;
      for (const Wide& f : fields) {
        if (!f.wanted) continue;
        if (pos + 8 > at + 4 + len) return false;
        *f.value = U64(extra + pos);
        pos += 8;
      }
      return true;
    }
    at += 4 + len;
  }
  return false;
}

}  // namespace

const char* EntryHeaders::Central(std::uint64_t at, std::size_t len) {
  // A range inside what the block already holds is served without reading. Otherwise the block is
  // refilled from `at`, reading until at least `len` bytes arrive, and possibly up to the whole
  // block, so blockFill_ can exceed `len` and later records in it need no read.
  if (at < blockStart_ || at + len > blockStart_ + blockFill_) {
    if (at > archive_->size() || len > archive_->size() - at) return nullptr;
    block_.resize(std::max(kBlock, len));
    std::size_t got = 0;
    while (got < len) {
      const ssize_t n = ::pread(archive_->fd(), block_.data() + got, block_.size() - got, static_cast<off_t>(at + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return nullptr;
      got += static_cast<std::size_t>(n);
    }
    blockStart_ = at;
    blockFill_ = got;
  }
  return block_.data() + (at - blockStart_);
}

const char* EntryHeaders::Local(std::uint64_t at, std::size_t len) {
  local_.resize(len);
  const std::int64_t n = archive_->ReadAt(at, local_.data(), len);
  return n == static_cast<std::int64_t>(len) ? local_.data() : nullptr;
}

bool EntryHeaders::Open(ArchiveSource& archive, std::uint64_t entries, std::string& why) {
  archive_ = &archive;
  why = "the central directory cannot be found";
  inst::CentralDirectoryPlace place;
  const inst::CentralDirectoryFound found = inst::FindCentralDirectory(
      archive.size(),
      [this](std::uint64_t at, std::size_t len) { return reinterpret_cast<const unsigned char*>(Central(at, len)); },
      place);
  // The entries' offsets are read as they are recorded, so the directory must
  // lie exactly where its end record puts it.
  if (found != inst::CentralDirectoryFound::Found || place.shift != 0) return false;
  if (place.entries != entries) {
    why = "the central directory holds another number of entries than its end record gives";
    return false;
  }
  centralStart_ = next_ = place.start;
  centralEnd_ = place.end;
  nextIndex_ = 0;
  return true;
}

bool EntryHeaders::Check(std::uint64_t index, const zip_stat_t& st, std::string& why, EntryData& data,
                         std::string& hostName) {
  if (index < nextIndex_) {
    why = "the entries are not taken in order";
    return false;
  }
  // Records of entries passed over (one libzip could not describe) are skipped.
  while (nextIndex_ < index) {
    // Each skipped record advances by its fixed 46 bytes plus its name, extra and comment lengths,
    // and the range test before each read keeps the walk inside the directory. From nextIndex_ 2,
    // Check(5) skips records 2, 3 and 4.
    const char* c = next_ <= centralEnd_ && centralEnd_ - next_ >= kCentralSize ? Central(next_, kCentralSize) : nullptr;
    if (!c || U32(c) != kCentralSig) {
      why = "its central record cannot be read";
      return false;
    }
    next_ += kCentralSize + U16(c + 28) + U16(c + 30) + U16(c + 32);
    ++nextIndex_;
  }
  const char* c = next_ <= centralEnd_ && centralEnd_ - next_ >= kCentralSize ? Central(next_, kCentralSize) : nullptr;
  if (!c || U32(c) != kCentralSig) {
    why = "its central record cannot be read";
    return false;
  }
  const std::uint16_t madeBy = U16(c + 4), flags = U16(c + 8), method = U16(c + 10), nameLen = U16(c + 28), extraLen = U16(c + 30),
                      commentLen = U16(c + 32);
  const std::uint32_t crc = U32(c + 16), comp32 = U32(c + 20), size32 = U32(c + 24), offset32 = U32(c + 42);
  const std::uint64_t recordLen = kCentralSize + nameLen + extraLen + commentLen;
  if (recordLen > centralEnd_ - next_) {
    why = "its central record runs past the central directory";
    return false;
  }
  const char* record = Central(next_, static_cast<std::size_t>(recordLen));
  if (!record) {
    why = "its central record cannot be read";
    return false;
  }
  const std::string name(record + kCentralSize, nameLen);
  std::uint64_t compSize = comp32, size = size32, offset = offset32;
  if (!ReadZip64(record + kCentralSize + nameLen, extraLen,
                 {{&size, size32 == kMax32}, {&compSize, comp32 == kMax32}, {&offset, offset32 == kMax32}})) {
    why = "its central record lacks its 64-bit sizes";
    return false;
  }
  next_ += recordLen;
  ++nextIndex_;
  if (!(st.valid & ZIP_STAT_NAME) || name != st.name) {
    why = "the central directory does not list it where the archive's index does";
    return false;
  }

  // A local header must start before the central directory; an offset at or past it is treated as
  // missing.
  const char* l = offset < centralStart_ ? Local(offset, kLocalSize) : nullptr;
  if (!l || U32(l) != kLocalSig) {
    why = "its local header is missing";
    return false;
  }
  const std::uint16_t lflags = U16(l + 6), lmethod = U16(l + 8), lnameLen = U16(l + 26), lextraLen = U16(l + 28);
  const std::uint32_t lcrc = U32(l + 14), lcomp32 = U32(l + 18), lsize32 = U32(l + 22);
  const std::uint64_t dataStart = offset + kLocalSize + lnameLen + lextraLen;
  if (dataStart > centralStart_) {
    why = "its local header runs into the central directory";
    return false;
  }
  const char* lvar = Local(offset + kLocalSize, std::size_t(lnameLen) + lextraLen);
  if (!lvar) {
    why = "its local header cannot be read";
    return false;
  }
  std::uint64_t lcomp = lcomp32, lsize = lsize32;
  // lwide is false only when a wanted ZIP64 value is missing; the sizes can then match only as
  // empty fields of a streamed header.
  const bool lwide = ReadZip64(lvar + lnameLen, lextraLen, {{&lsize, lsize32 == kMax32}, {&lcomp, lcomp32 == kMax32}});
  if (std::string_view(lvar, lnameLen) != name || lmethod != method || (lflags & kEncrypted) != (flags & kEncrypted)) {
    why = "its local header describes another entry";
    return false;
  }
  // A writer that streams sets the flag and may leave any of these empty in
  // front of the data (zip writing to a pipe knows the size it reads, not the
  // size it will write); what it does give must agree.
  const bool streamed = (lflags & kStreamed) != 0;
  // A streamed header may give 0 for the CRC and both sizes, and any other value must equal the
  // central one; without the flag, zeros for a non-empty entry are refused.
  const bool crcFits = lcrc == crc || (streamed && lcrc == 0);
  const bool compFits = (lwide && lcomp == compSize) || (streamed && lcomp == 0);
  const bool sizeFits = (lwide && lsize == size) || (streamed && lsize == 0);
  const bool sizesFit = compFits && sizeFits;
  if (!crcFits || !sizesFit) {
    why = "its local header gives another CRC or size";
    return false;
  }
  // dataStart <= centralStart_ was checked, so the subtraction cannot wrap. With the directory at
  // 1000 and data at 950, a compressed size of 50 passes and 51 is refused.
  if (compSize > centralStart_ - dataStart) {
    why = "its data runs into the central directory";
    return false;
  }
  data.start = dataStart;
  data.size = compSize;
  hostName = HostEntryName(name, flags, madeBy, std::string_view(record + kCentralSize + nameLen, extraLen));
  return true;
}

}  // namespace unz
