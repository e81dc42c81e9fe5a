#pragma once
// The exceptions the platform layer throws: a message text (8-bit, Windows-1252)
// and, for I/O errors, the error code. Every layer raises and catches these.
#include <exception>
#include <string>

namespace plat {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A silent exception: the application's handler shows nothing for it.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  explicit EAbort(std::string message) : Exception(std::move(message)) {}
};

class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};

class EConvertError : public Exception {
  using Exception::Exception;
};

class EInvalidCast : public Exception {
 public:
  EInvalidCast() : Exception("Invalid class typecast") {}
  using Exception::Exception;
};

// A run-time I/O error; the message is the library's text for the code
// ("File not found", "I/O error 123", ...).
class EInOutError : public Exception {
 public:
  explicit EInOutError(int errorCode);
  EInOutError(int errorCode, std::string message)
      : Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode = 0;
};

// The text the library gives an I/O error code.
std::string InOutErrorMessage(int errorCode);

class EStreamError : public Exception {
  using Exception::Exception;
};
class EFileStreamError : public EStreamError {
  using EStreamError::EStreamError;
};
// "Cannot create file <name>"
class EFCreateError : public EFileStreamError {
  using EFileStreamError::EFileStreamError;
};
// "Cannot open file <name>"
class EFOpenError : public EFileStreamError {
  using EFileStreamError::EFileStreamError;
};
// "Stream read error"
class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}
  using EStreamError::EStreamError;
};
// "Stream write error"
class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
  using EStreamError::EStreamError;
};

class ERegistryException : public Exception {
  using Exception::Exception;
};

class EOleError : public Exception {
  using Exception::Exception;
};

}  // namespace plat
