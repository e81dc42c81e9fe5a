#pragma once
// A text file read (or written) through a buffer of the caller's size, as the
// run-time library's Text type. Character 26 (Ctrl-Z) ends the input: a read
// at the end gives 26 again and again, and a 26 inside the file ends it there.
// Errors raise EInOutError with the library's message for the code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class TextFile {
 public:
  static constexpr char EofChar = 26;

  TextFile();
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // AssignFile: the Windows path; nothing is opened yet.
  void Assign(std::string_view name);
  // SetTextBuf: the buffer size for the next Reset/Rewrite (default 128).
  void SetTextBuf(size_t size);
  // Open for reading / create for writing; EInOutError on failure.
  void Reset();
  void Rewrite();
  void Append();
  // CloseFile; EInOutError when it fails (a write that could not be flushed).
  void Close();
  bool IsOpen() const;

  // One character; 26 at the end of the input.
  char ReadChar();
  // The characters up to the next line end (CR, LF or CR LF), which is consumed.
  std::string ReadLine();
  // True at the end of the file or before a character 26.
  bool Eof();
  // True at Eof or before a line end.
  bool Eoln();

  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  void Flush();

  const std::string& Name() const { return name_; }

 private:
  bool Fill();
  void FlushBuffer();

  std::string name_;
  int fd_ = -1;
  bool writing_ = false;
  bool ended_ = false;
  size_t bufSize_ = 128;
  std::vector<char> buf_;
  size_t pos_ = 0, end_ = 0;
};

}  // namespace plat
