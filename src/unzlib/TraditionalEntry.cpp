#include "unzlib/TraditionalEntry.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <zip.h>
#include <zlib.h>

#include "unzlib/ArchiveSource.h"
#include "unzlib/DecryptAhead.h"
#include "unzlib/RawInflater.h"

namespace unz {
namespace {

// The high byte of the DOS time of day, which writers that stream the data
// (and give the CRC only after it) put in the check byte instead.
std::uint8_t DosTimeCheck(std::time_t mtime) {
  std::tm tm{};
  if (!localtime_r(&mtime, &tm)) return 0;
  return static_cast<std::uint8_t>((tm.tm_hour << 3) | (tm.tm_min >> 3));
}

}  // namespace

bool TraditionalEntry::Takes(const zip_stat_t& st) {
  return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method == ZIP_EM_TRAD_PKWARE &&
         (st.valid & ZIP_STAT_COMP_METHOD) && (st.comp_method == ZIP_CM_STORE || st.comp_method == ZIP_CM_DEFLATE) &&
         (st.valid & ZIP_STAT_CRC);
}

TraditionalEntry::TraditionalEntry() = default;
TraditionalEntry::~TraditionalEntry() {
  if (heldLeft_ > 0) ahead_->Release();
}

std::int64_t TraditionalEntry::Fail(int code, const char* text) {
  errorCode_ = code;
  errorText_ = text;
  return -1;
}

bool TraditionalEntry::Open(ArchiveSource& archive, const EntryData& data, const zip_stat_t& st,
                            const std::string& password, DecryptAhead* ahead, std::uint64_t index) {
  expectedCrc_ = st.crc;
  archive_ = &archive;
  ahead_ = ahead;
  rawAt_ = data.start;
  rawEnd_ = data.start + data.size;
  if (password.empty()) return Fail(ZIP_ER_NOPASSWD, "No password provided"), false;
  std::uint8_t header[TraditionalCipher::kHeaderSize];
  if (data.size < sizeof header) return Fail(ZIP_ER_INCONS, "the encrypted data is shorter than its header"), false;
  DecryptAhead::Held held;
  if (ahead && ahead->Take(index, data, held)) {
    cipher_.emplace(held.cipher);
    held_ = held.bytes;
    heldLeft_ = held.count;
    rawAt_ += held.count;
    dataKey0_ = held.dataKey0;
    if (ReadRaw(header, sizeof header) != static_cast<std::int64_t>(sizeof header)) return false;
  } else {
    cipher_.emplace(password);
    if (ReadRaw(header, sizeof header) != static_cast<std::int64_t>(sizeof header)) return false;
    dataKey0_ = cipher_->Key0();
  }
  const std::uint8_t check = header[sizeof header - 1];
  const bool timeCheck = (st.valid & ZIP_STAT_MTIME) && check == DosTimeCheck(st.mtime);
  if (check != static_cast<std::uint8_t>(st.crc >> 24) && !timeCheck)
    return Fail(ZIP_ER_WRONGPASSWD, "Wrong password provided"), false;
  if (st.comp_method == ZIP_CM_DEFLATE) {
    inflater_ = std::make_unique<RawInflater>();
    if (!inflater_->Start()) return Fail(ZIP_ER_MEMORY, "cannot start decompression"), false;
  }
  return true;
}

std::int64_t TraditionalEntry::ReadRaw(std::uint8_t* buffer, std::size_t size) {
  if (heldLeft_ > 0) {
    const std::size_t n = std::min(size, heldLeft_);
    std::memcpy(buffer, held_, n);
    held_ += n;
    heldLeft_ -= n;
    if (heldLeft_ == 0) ahead_->Release();
    return static_cast<std::int64_t>(n);
  }
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, rawEnd_ - rawAt_));
  if (want == 0) return 0;
  const std::int64_t n = archive_->ReadAt(rawAt_, reinterpret_cast<char*>(buffer), want);
  if (n < 0) return Fail(ZIP_ER_READ, "Read error");
  // The bounds were checked against the archive's size; a shorter read means it shrank.
  if (n != static_cast<std::int64_t>(want)) return Fail(ZIP_ER_READ, "the archive ends inside the entry's data");
  rawAt_ += want;
  if (ahead_)
    ahead_->DecryptBeside(*cipher_, buffer, want);
  else
    cipher_->Decrypt(buffer, want);
  return n;
}

std::int64_t TraditionalEntry::FillInflater(void* self, std::uint8_t* buffer, std::size_t size) {
  return static_cast<TraditionalEntry*>(self)->ReadRaw(buffer, size);
}

std::int64_t TraditionalEntry::Finish() {
  // The cipher's first key runs the CRC register over every plain byte, from
  // its own start value. CRC arithmetic is linear, so the CRC of a stored
  // entry's data follows from that key before and after the data and the
  // length, without a second pass over it: the register started from the
  // usual start value differs from the key by the key's start difference,
  // carried over the length by zlib's combining step.
  if (!inflater_)
    crc_ = static_cast<std::uint32_t>(
        ~(cipher_->Key0() ^ crc32_combine64(~dataKey0_ & 0xFFFFFFFFu, 0, static_cast<z_off64_t>(plainBytes_))));
  if (crc_ != expectedCrc_) return Fail(ZIP_ER_CRC, "CRC error");
  done_ = true;
  return 0;
}

std::int64_t TraditionalEntry::Read(char* buffer, std::size_t size) {
  if (done_) return 0;
  auto* out = reinterpret_cast<std::uint8_t*>(buffer);
  if (!inflater_) {
    const std::int64_t n = ReadRaw(out, size);
    if (n <= 0) return n < 0 ? n : Finish();
    plainBytes_ += static_cast<std::uint64_t>(n);
    return n;
  }
  const std::int64_t n = inflater_->Read(out, size, &FillInflater, this);
  if (n == RawInflater::kSourceError) return -1;
  if (n < 0) return Fail(ZIP_ER_COMPRESSED_DATA, "Compressed data invalid");
  if (n == 0) return Finish();
  crc_ = static_cast<std::uint32_t>(crc32(crc_, out, static_cast<uInt>(n)));
  return n;
}

}  // namespace unz
