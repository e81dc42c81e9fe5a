#pragma once
// Byte streams of the platform layer: the abstract TStream, handle and file streams
// with the open and share modes, and the memory stream. Sizes and positions
// are 64-bit. Read and Write move what they can and say how much; ReadBuffer
// and WriteBuffer raise EReadError / EWriteError when they come short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Open modes (low 4 bits) and share modes (next 4 bits), combined with "|".
constexpr uint16_t fmCreate = 0xFFFF;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

// Seek origins.
constexpr int soFromBeginning = 0;
constexpr int soFromCurrent = 1;
constexpr int soFromEnd = 2;
enum class TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
 public:
  virtual ~TStream() = default;

  // Bytes moved (0 at the end or on failure).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // New position; -1 when the seek failed.
  virtual int64_t Seek(int64_t offset, int origin) = 0;
  int64_t Seek(int64_t offset, TSeekOrigin origin) { return Seek(offset, static_cast<int>(origin)); }

  void ReadBuffer(void* buffer, int64_t count);         // EReadError when short
  void WriteBuffer(const void* buffer, int64_t count);  // EWriteError when short
  // Copies count bytes from source's position; count 0 copies all of source
  // from its start. Returns the bytes copied; EReadError/EWriteError when short.
  int64_t CopyFrom(TStream& source, int64_t count);

  int64_t Position();
  void SetPosition(int64_t pos);
  virtual int64_t Size();
  // Truncate or extend; EStreamError when the stream cannot.
  virtual void SetSize(int64_t size);
};

// A stream over an open host file descriptor; the stream does not close it.
class THandleStream : public TStream {
 public:
  explicit THandleStream(int handle) : handle_(handle) {}
  int Handle() const { return handle_; }
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  void SetSize(int64_t size) override;

 protected:
  int handle_ = -1;
};

// A file by Windows path. Share modes hold among the streams of this
// process: opening a file in a way that an open stream does not share raises
// EFOpenError (fmShareCompat, like fmShareExclusive, shares nothing). A file
// that cannot be opened raises EFOpenError "Cannot open file <name>"; fmCreate
// that fails raises EFCreateError "Cannot create file <name>".
class TFileStream : public THandleStream {
 public:
  TFileStream(std::string_view fileName, uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  const std::string& FileName() const { return fileName_; }
  // The system error number that made the last Read or Write come short.
  int LastError() const { return lastError_; }
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;

 private:
  std::string fileName_;
  int lastError_ = 0;
  uint64_t shareKey_[2] = {0, 0};
  uint16_t mode_ = 0;
};

// Bytes in memory, grown as written.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t size) override;

  // The bytes (nullptr while empty).
  uint8_t* Memory() { return data_.empty() ? nullptr : data_.data(); }
  const uint8_t* Memory() const { return data_.empty() ? nullptr : data_.data(); }
  void Clear();
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream);
  // Through TFileStream (EFOpenError, EFCreateError, EReadError ...).
  void LoadFromFile(std::string_view fileName);
  void SaveToFile(std::string_view fileName);

 private:
  std::vector<uint8_t> data_;
  int64_t pos_ = 0;
};

// A read-only stream over bytes that someone else owns (e.g. a resource).
class TReadOnlyMemoryStream : public TStream {
 public:
  TReadOnlyMemoryStream(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(static_cast<int64_t>(size)) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override { return 0; }
  int64_t Seek(int64_t offset, int origin) override;
  int64_t Size() override { return size_; }
  const uint8_t* Memory() const { return data_; }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t pos_ = 0;
};

}  // namespace plat
