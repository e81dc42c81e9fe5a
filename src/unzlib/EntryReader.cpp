/*
 * Opens and reads one entry along one of three paths chosen in Open. Entries under the original
 * cipher go through TraditionalEntry. Deflated AES entries without a CRC go through libzip's raw
 * stream fed to RawInflater. All others use libzip's own decoded stream. Read applies the declared
 * size on every path, counting delivered_ against expectedSize_. SetError records each failure, so
 * ErrorCode and ErrorText describe the last one.
 */
#include "unzlib/EntryReader.h"

#include <zip.h>

#include "unzlib/AesAuth.h"
#include "unzlib/RawInflater.h"
#include "unzlib/TraditionalEntry.h"

namespace unz {

EntryReader::EntryReader() = default;

EntryReader::~EntryReader() {
  if (file_) zip_fclose(file_);
}

void EntryReader::SetError(int code, std::string text) {
  errorCode_ = code;
  errorText_ = std::move(text);
}

bool EntryReader::Open(zip_t* archive, ArchiveSource& source, std::uint64_t index, const EntryData& data,
                       const zip_stat_t& st, const std::string& password, DecryptAhead* ahead) {
  const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
  const bool aes = encrypted && (st.encryption_method == ZIP_EM_AES_128 ||
                                 st.encryption_method == ZIP_EM_AES_192 ||
                                 st.encryption_method == ZIP_EM_AES_256);
  // A zero CRC field on an AES entry marks the variant without CRC. A missing size leaves
  // expectedSize_ at 0, so any delivered byte then fails Read.
  noCrc_ = aes && (st.valid & ZIP_STAT_CRC) && st.crc == 0;
  expectedSize_ = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
  if (noCrc_ && !CheckAuthentication(archive, index, st, password)) return false;
  if (TraditionalEntry::Takes(st)) {
    traditional_ = std::make_unique<TraditionalEntry>();
    if (traditional_->Open(source, data, st, password, ahead, index)) return true;
    SetError(traditional_->ErrorCode(), traditional_->ErrorText());
    return false;
  }
  zip_flags_t flags = 0;
  // ZIP_FL_COMPRESSED asks libzip for the stream still compressed, here decrypted, which
  // RawInflater then inflates.
  if (noCrc_ && (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE) {
    flags = ZIP_FL_COMPRESSED;
    inflater_ = std::make_unique<RawInflater>();
    if (!inflater_->Start()) {
      SetError(ZIP_ER_MEMORY, "cannot start decompression");
      return false;
    }
  }
  file_ = encrypted ? zip_fopen_index_encrypted(archive, index, flags, password.c_str())
                    : zip_fopen_index(archive, index, flags);
  if (!file_) {
    zip_error_t* e = zip_get_error(archive);
    SetError(zip_error_code_zip(e), zip_error_strerror(e));
    zip_error_clear(archive);
    return false;
  }
  return true;
}

bool EntryReader::CheckAuthentication(zip_t* archive, std::uint64_t index, const zip_stat_t& st,
                                      const std::string& password) {
  // Strength codes 1, 2 and 3 stand for 128, 192 and 256-bit keys; any other method reaching here
  // counts as 3.
  const int strength = st.encryption_method == ZIP_EM_AES_128 ? 1 : st.encryption_method == ZIP_EM_AES_192 ? 2 : 3;
  switch (CheckAesEntry(archive, index, st, strength, password)) {
    case AesVerdict::Genuine:
      return true;
    case AesVerdict::WrongPassword:
      SetError(ZIP_ER_WRONGPASSWD, "Wrong password");
      return false;
    case AesVerdict::Mismatch:
      SetError(ZIP_ER_CRC, "the authentication code does not match: the data is damaged, or the password is wrong");
      return false;
    // An unreadable verdict falls out of the switch and is reported as damaged data.
    case AesVerdict::Unreadable:
      break;
  }
  SetError(ZIP_ER_INCONS, "the encrypted data is damaged or truncated");
  return false;
}

std::int64_t EntryReader::Read(char* buffer, std::size_t size) {
  std::int64_t n;
  if (traditional_) {
    n = traditional_->Read(buffer, size);
    if (n < 0) SetError(traditional_->ErrorCode(), traditional_->ErrorText());
  } else {
    n = inflater_ ? ReadInflated(buffer, size) : ReadPlain(buffer, size);
  }
  if (n > 0) delivered_ += static_cast<std::uint64_t>(n);
  // Data beyond the declared size ends the entry at once, before a small
  // archive can fill the disk with what it never declared.
  if (delivered_ > expectedSize_) {
    SetError(ZIP_ER_INCONS, "the data is longer than recorded");
    return -1;
  }
  if (n == 0 && delivered_ != expectedSize_) {
    SetError(ZIP_ER_INCONS, "the data is shorter or longer than recorded");
    return -1;
  }
  return n;
}

std::int64_t EntryReader::ReadPlain(char* buffer, std::size_t size) {
  const zip_int64_t n = zip_fread(file_, buffer, size);
  if (n >= 0) return n;
  zip_error_t* e = zip_file_get_error(file_);
  // The only check left for this variant's stored data ends in a comparison
  // with the empty CRC field, once every byte has come.
  if (noCrc_ && zip_error_code_zip(e) == ZIP_ER_CRC && delivered_ == expectedSize_) return 0;
  SetError(zip_error_code_zip(e), zip_error_strerror(e));
  return -1;
}

std::int64_t EntryReader::FillInflater(void* self, std::uint8_t* buffer, std::size_t size) {
  auto* reader = static_cast<EntryReader*>(self);
  const zip_int64_t n = zip_fread(reader->file_, buffer, size);
  if (n < 0) {
    zip_error_t* e = zip_file_get_error(reader->file_);
    reader->SetError(zip_error_code_zip(e), zip_error_strerror(e));
  }
  return n;
}

std::int64_t EntryReader::ReadInflated(char* buffer, std::size_t size) {
  const std::int64_t n = inflater_->Read(reinterpret_cast<std::uint8_t*>(buffer), size, &FillInflater, this);
  // kSourceError means FillInflater saw zip_fread fail and already set the error; other negative
  // results are bad compressed data.
  if (n == RawInflater::kSourceError) return -1;
  if (n < 0) {
    SetError(ZIP_ER_COMPRESSED_DATA, "Compressed data invalid");
    return -1;
  }
  if (n == 0) {
    // Drain the decrypted stream so that libzip checks the authentication code.
    char rest[64];
    // Reads the stream to its end, so any error libzip raises there fails this last read instead
    // of passing unseen.
    for (;;) {
      const zip_int64_t k = zip_fread(file_, rest, sizeof rest);
      if (k == 0) break;
      if (k < 0) {
        zip_error_t* e = zip_file_get_error(file_);
        SetError(zip_error_code_zip(e), zip_error_strerror(e));
        return -1;
      }
    }
  }
  return n;
}

}  // namespace unz
