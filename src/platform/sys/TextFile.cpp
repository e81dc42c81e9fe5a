/*
 * Buffered text file over a POSIX descriptor: Assign and SetTextBuf only record the name and
 * buffer size, and Reset, Rewrite or Append open the host path and size the buffer. In read mode
 * pos_ and end_ mark the unread span that Fill refills from the descriptor, and ended_ latches
 * once read returns zero. In write mode end_ counts the bytes waiting, and FlushBuffer writes them
 * out. Each open call first closes any open descriptor, so a file changes mode only by reopening.
 */
#include "platform/sys/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/Errors.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/PathState.h"
#include "platform/sys/Paths.h"

namespace plat {

TextFile::TextFile() = default;

// Destructors must not throw, so a failed final flush is swallowed here; call Close to see write
// errors.
TextFile::~TextFile() {
  if (fd_ >= 0) {
    if (writing_) {
      try {
        FlushBuffer();
      } catch (...) {
      }
    }
    ::close(fd_);
  }
}

void TextFile::Assign(std::string_view name) { name_ = std::string(name); }

// Keeps the buffer at least one byte, since Fill reads into it and Write indexes it.
void TextFile::SetTextBuf(size_t size) { bufSize_ = size == 0 ? 1 : size; }

bool TextFile::IsOpen() const { return fd_ >= 0; }

namespace {
int OpenHost(const std::string& name, int flags, int& error) {
  PathResult r = HostPath(name);
  if (!r) {
    // A drive that cannot be resolved is reported as path not found.
    error = r.error == ERROR_INVALID_DRIVE ? ERROR_PATH_NOT_FOUND : r.error;
    return -1;
  }
  int fd = ::open(r.path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = ErrorFromErrno(errno);
    return -1;
  }
  struct stat st;
  // open can succeed on a directory, so a directory is refused here as access denied and its
  // descriptor released.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = ERROR_ACCESS_DENIED;
    return -1;
  }
  return fd;
}
}  // namespace

void TextFile::Reset() {
  if (fd_ >= 0) Close();
  int error = 0;
  fd_ = OpenHost(name_, O_RDONLY, error);
  if (fd_ < 0) throw EInOutError(error);
  writing_ = false;
  ended_ = false;
  buf_.assign(bufSize_, 0);
  pos_ = end_ = 0;
}

void TextFile::Rewrite() {
  if (fd_ >= 0) Close();
  int error = 0;
  fd_ = OpenHost(name_, O_WRONLY | O_CREAT | O_TRUNC, error);
  if (fd_ < 0) throw EInOutError(error);
  writing_ = true;
  buf_.assign(bufSize_, 0);
  pos_ = end_ = 0;
}

void TextFile::Append() {
  if (fd_ >= 0) Close();
  int error = 0;
  fd_ = OpenHost(name_, O_WRONLY | O_APPEND, error);
  if (fd_ < 0) throw EInOutError(error);
  writing_ = true;
  buf_.assign(bufSize_, 0);
  pos_ = end_ = 0;
}

void TextFile::Close() {
  if (fd_ < 0) throw EInOutError(IO_FILE_NOT_OPEN);
  int error = 0;
  if (writing_) {
    try {
      FlushBuffer();
    } catch (const EInOutError& e) {
      error = e.ErrorCode;
    }
  }
  // Only a flush error, or a failing close while writing, is raised; the descriptor and buffer are
  // released before the throw.
  if (::close(fd_) != 0 && !error) error = writing_ ? IO_DISK_WRITE_ERROR : 0;
  fd_ = -1;
  buf_.clear();
  pos_ = end_ = 0;
  if (error) throw EInOutError(error);
}

bool TextFile::Fill() {
  // ended_ latches: once read returned 0 the descriptor is not read again until the next Reset.
  if (ended_) return false;
  if (pos_ < end_) return true;
  for (;;) {
    ssize_t n = ::read(fd_, buf_.data(), buf_.size());
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInOutError(IO_DISK_READ_ERROR);
    if (n == 0) {
      ended_ = true;
      return false;
    }
    pos_ = 0;
    end_ = static_cast<size_t>(n);
    return true;
  }
}

char TextFile::ReadChar() {
  if (fd_ < 0) throw EInOutError(IO_FILE_NOT_OPEN);
  if (writing_) throw EInOutError(IO_FILE_NOT_OPEN_FOR_INPUT);
  if (!Fill()) return EofChar;
  char c = buf_[pos_];
  if (c == EofChar) {
    // Ctrl-Z ends the text here; it is not consumed.
    return EofChar;
  }
  ++pos_;
  return c;
}

bool TextFile::Eof() {
  if (fd_ < 0) throw EInOutError(IO_FILE_NOT_OPEN);
  // A file open for output always counts as at its end.
  if (writing_) return true;
  if (!Fill()) return true;
  return buf_[pos_] == EofChar;
}

bool TextFile::Eoln() {
  if (Eof()) return true;
  char c = buf_[pos_];
  return c == '\r' || c == '\n';
}

std::string TextFile::ReadLine() {
  std::string line;
  while (!Eof()) {
    char c = buf_[pos_];
    if (c == '\r' || c == '\n') {
      ++pos_;
      // CR LF counts as one line end; Fill may load the next block to see the LF, e.g. when CR is
      // the last byte of a 128-byte buffer.
      if (c == '\r' && Fill() && buf_[pos_] == '\n') ++pos_;
      break;
    }
    line += c;
    ++pos_;
  }
  return line;
}

void TextFile::FlushBuffer() {
  if (end_ == 0) return;
  int e = detail::WriteAll(fd_, buf_.data(), end_);
  end_ = 0;
  // end_ is cleared before throwing, so the failed block is not written again by a later flush.
  if (e) throw EInOutError(e == ERROR_DISK_FULL ? IO_DISK_WRITE_ERROR : e);
}

void TextFile::Write(std::string_view text) {
  if (fd_ < 0) throw EInOutError(IO_FILE_NOT_OPEN);
  if (!writing_) throw EInOutError(IO_FILE_NOT_OPEN_FOR_OUTPUT);
  for (char c : text) {
    // Flushes only when full, so output reaches the file at buffer-size boundaries, on Flush or on
    // Close.
    if (end_ == buf_.size()) FlushBuffer();
    buf_[end_++] = c;
  }
}

void TextFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextFile::Flush() {
  if (fd_ >= 0 && writing_) FlushBuffer();
}

}  // namespace plat
