// Every entry is described twice: in the central directory, which libzip
// reads, and in the local header in front of its data, which it only skips.
// Before an entry is read, its local header is compared with its central
// record here: same name, method, encryption, CRC and sizes (a writer that
// streams may leave the last three empty and give them after the data), and
// its data must end before the central directory starts. An archive whose
// two descriptions differ was damaged or made to mislead, so such an entry is
// not extracted.
// The central directory is walked in step with the entries, which are taken
// in its order; a record is read only when its entry comes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct zip_stat;

namespace unz {

class ArchiveSource;

// Where an entry's raw (compressed, encrypted) data lies in the archive.
struct EntryData {
  std::uint64_t start = 0;
  std::uint64_t size = 0;
};

class EntryHeaders {
 public:
  // Finds the central directory; false with `why` when it is not where the
  // end record says, or holds another number of entries than libzip counts.
  bool Open(ArchiveSource& archive, std::uint64_t entries, std::string& why);
  // Checks entry `index` (each one in turn, from 0); false with `why`.
  // `data` is set to where its data lies, within the checked bounds, and
  // `hostName` to its name as the host spells names (UTF-8).
  bool Check(std::uint64_t index, const struct zip_stat& st, std::string& why, EntryData& data,
             std::string& hostName);

 private:
  // `len` bytes of the central directory at `at`, through a block of its own,
  // so walking it does not push the entries' data out of the archive's block;
  // nullptr when the file ends first or cannot be read.
  const char* Central(std::uint64_t at, std::size_t len);
  // `len` bytes at `at` through the archive's block into `local_`.
  const char* Local(std::uint64_t at, std::size_t len);

  ArchiveSource* archive_ = nullptr;
  std::vector<char> block_;
  std::uint64_t blockStart_ = 0;
  std::size_t blockFill_ = 0;
  std::uint64_t centralStart_ = 0, centralEnd_ = 0;
  std::uint64_t next_ = 0;  // the next central record, of entry `nextIndex_`
  std::uint64_t nextIndex_ = 0;
  std::vector<char> local_;
};

}  // namespace unz
