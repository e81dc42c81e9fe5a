#pragma once
// How much of the whole archive is written, in bytes, as the unzip library's
// events tell it: a file that begins finishes the one before, each step is
// another fixed share of the current file, and the batch's end finishes the
// last. The share shown never runs ahead of what is on disk, so the whole
// figure is full only once the last byte is written, however the entries
// differ in size.
#include <cstdint>
#include <optional>

namespace inst {

class TOverallProgress {
 public:
  // A new extraction of `total` bytes: the uncompressed sizes of every entry.
  void Begin(std::uint64_t total);
  void FileBegins(std::uint64_t size);
  void Step();
  void BatchEnds();

  // Bytes known to be written, never more than the total.
  std::uint64_t Done() const;
  // Whole percent of the total written, 0 to 100; nullopt while there is
  // no total to divide by.
  std::optional<int> Percent() const;

 private:
  std::uint64_t total_ = 0;
  std::uint64_t finished_ = 0;     // bytes of the files finished
  std::uint64_t current_ = 0;      // size of the file being written
  std::uint64_t currentDone_ = 0;  // of which written
};

}  // namespace inst
