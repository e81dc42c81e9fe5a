#include "unzlib/TraditionalEntry.h"

#include <ctime>
#include <zip.h>
#include <zlib.h>

namespace unz {

struct TraditionalEntry::Inflater {
  z_stream z{};
  bool started = false;
  bool finished = false;
  std::uint8_t input[64 * 1024];
  ~Inflater() {
    if (started) inflateEnd(&z);
  }
};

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
  if (file_) zip_fclose(file_);
}

std::int64_t TraditionalEntry::Fail(int code, const char* text) {
  errorCode_ = code;
  errorText_ = text;
  return -1;
}

bool TraditionalEntry::Open(zip_t* archive, std::uint64_t index, const zip_stat_t& st, const std::string& password) {
  expectedCrc_ = st.crc;
  rawSize_ = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
  file_ = zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED);
  if (!file_) {
    zip_error_t* e = zip_get_error(archive);
    errorCode_ = zip_error_code_zip(e);
    errorText_ = zip_error_strerror(e);
    zip_error_clear(archive);
    return false;
  }
  if (password.empty()) return Fail(ZIP_ER_NOPASSWD, "No password provided"), false;
  cipher_.emplace(password);
  std::uint8_t header[TraditionalCipher::kHeaderSize];
  std::size_t got = 0;
  while (got < sizeof header) {
    const zip_int64_t n = zip_fread(file_, header + got, sizeof header - got);
    if (n < 0 && zip_error_code_zip(zip_file_get_error(file_)) == ZIP_ER_CRC && rawRead_ == rawSize_) {
      return Fail(ZIP_ER_INCONS, "the encrypted data is shorter than its header"), false;
    }
    if (n < 0) {
      zip_error_t* e = zip_file_get_error(file_);
      return Fail(zip_error_code_zip(e), zip_error_strerror(e)), false;
    }
    if (n == 0) return Fail(ZIP_ER_INCONS, "the encrypted data is shorter than its header"), false;
    got += static_cast<std::size_t>(n);
    rawRead_ += static_cast<std::uint64_t>(n);
  }
  cipher_->Decrypt(header, sizeof header);
  dataKey0_ = cipher_->Key0();
  const std::uint8_t check = header[sizeof header - 1];
  const bool timeCheck = (st.valid & ZIP_STAT_MTIME) && check == DosTimeCheck(st.mtime);
  if (check != static_cast<std::uint8_t>(st.crc >> 24) && !timeCheck)
    return Fail(ZIP_ER_WRONGPASSWD, "Wrong password provided"), false;
  if (st.comp_method == ZIP_CM_DEFLATE) {
    inflater_.reset(new Inflater);  // the input buffer is left unfilled: zlib reads only what was read into it
    if (inflateInit2(&inflater_->z, -MAX_WBITS) != Z_OK)
      return Fail(ZIP_ER_MEMORY, "cannot start decompression"), false;
    inflater_->started = true;
  }
  return true;
}

std::int64_t TraditionalEntry::ReadRaw(std::uint8_t* buffer, std::size_t size) {
  const zip_int64_t n = zip_fread(file_, buffer, size);
  if (n < 0) {
    zip_error_t* e = zip_file_get_error(file_);
    // libzip of this generation compares even the raw data of a stored entry
    // with the CRC of the plain text; once every raw byte has come that says
    // nothing, and the CRC is checked here over the decrypted output.
    if (zip_error_code_zip(e) == ZIP_ER_CRC && rawRead_ == rawSize_) return 0;
    errorCode_ = zip_error_code_zip(e);
    errorText_ = zip_error_strerror(e);
    return -1;
  }
  rawRead_ += static_cast<std::uint64_t>(n);
  cipher_->Decrypt(buffer, static_cast<std::size_t>(n));
  return n;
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
  Inflater& in = *inflater_;
  in.z.next_out = out;
  in.z.avail_out = static_cast<uInt>(size);
  while (in.z.avail_out > 0 && !in.finished) {
    if (in.z.avail_in == 0) {
      const std::int64_t n = ReadRaw(in.input, sizeof in.input);
      if (n < 0) return -1;
      if (n == 0) return Fail(ZIP_ER_COMPRESSED_DATA, "Compressed data invalid");
      in.z.next_in = in.input;
      in.z.avail_in = static_cast<uInt>(n);
    }
    const int r = inflate(&in.z, Z_NO_FLUSH);
    if (r == Z_STREAM_END)
      in.finished = true;
    else if (r != Z_OK && r != Z_BUF_ERROR)
      return Fail(ZIP_ER_COMPRESSED_DATA, "Compressed data invalid");
  }
  const std::size_t produced = size - in.z.avail_out;
  if (produced == 0) return Finish();
  crc_ = static_cast<std::uint32_t>(crc32(crc_, out, static_cast<uInt>(produced)));
  return static_cast<std::int64_t>(produced);
}

}  // namespace unz
