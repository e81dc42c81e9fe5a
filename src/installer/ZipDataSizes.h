// Where an entry's data ends when its local header does not say so itself:
// entries of archives larger than 4 GB keep their sizes in a ZIP64 extra
// field, and entries written by streaming tools leave them for a data
// descriptor after the data, which only the central directory lets one find
// without reading the data. The unzip library goes by the central directory,
// so the entry count does too for such entries.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace plat {
class TStream;
}

namespace inst {

// The compressed size of a ZIP64 extra field in a local header (which holds
// the uncompressed size first, then the compressed one), when there is one.
std::optional<std::uint64_t> LocalZip64CompressedSize(std::span<const std::uint8_t> extra);

// The central directory at the end of an archive, read forward in pieces as
// the entries ask for their sizes. What it costs is one piece and the records
// met ahead of the entry asked for, however large a directory the end record
// claims: the directory is read only as far as the file really holds it.
class TCentralDirectory {
 public:
  // Reads nothing until the first question.
  explicit TCentralDirectory(plat::TStream& stream) : stream_(stream) {}

  // The compressed size the directory records for the entry whose local
  // header lies at file offset `headerAt`; the scan asks in increasing order.
  // nullopt when the archive has no end record, when the directory lists no
  // entry there, or when it is damaged before that entry's record.
  std::optional<std::uint64_t> DataSize(std::int64_t headerAt);
  // The uncompressed sizes of all entries the directory lists, added up
  // (the sum stops at the largest count). Walks the whole directory, so a
  // directory asked this answers no DataSize after.
  std::uint64_t UncompressedTotal();
  // True once the directory turned out to be other than its end record
  // claims: larger than the file in front of it, or with a record missing
  // or cut short where the claim has one.
  bool Damaged() const { return damaged_; }

 private:
  void Open();
  // Reads the next record; false when the directory is done or damaged.
  bool NextRecord(std::int64_t& headerAt, std::uint64_t& size, std::uint64_t& uncompressedSize);
  // `len` bytes at file offset `at` through the piece; nullptr when the file
  // ends first.
  const std::uint8_t* Bytes(std::int64_t at, std::size_t len);

  plat::TStream& stream_;
  bool opened_ = false;
  bool damaged_ = false;
  std::int64_t fileSize_ = 0;
  std::int64_t next_ = 0, end_ = 0;  // the next record and the directory's end
  std::uint64_t recordsLeft_ = 0;
  // Data in front of the archive (a self-extractor's program) moves every offset by as much.
  std::int64_t shift_ = 0;
  std::vector<std::uint8_t> piece_;
  std::int64_t pieceAt_ = 0;
  // Sizes of entries further on than the one asked for, listed before it.
  std::map<std::int64_t, std::uint64_t> ahead_;
};

}  // namespace inst
