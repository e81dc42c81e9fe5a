// Where an archive's central directory lies. The installer's entry-header
// reading and Install.uzl both take it from here, so the two never read
// different directories of one archive.
//
// A ZIP64 locator in front of the end record always leads to the ZIP64 end
// record, whose 64-bit values hold, whatever the 16- and 32-bit ones of the
// end record say: writers fill those with real values too where they fit.
// The directory ends where its end records begin, and starts as many bytes
// before as the records give its size; data in front of the archive (a
// self-extractor's program) shows as a shift between that start and the
// offset the records give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace inst {

struct CentralDirectoryPlace {
  std::uint64_t entries = 0;  // records the end record counts
  std::uint64_t start = 0;    // file offset of the first record
  std::uint64_t end = 0;      // file offset just past the last record
  // start minus the offset the end record gives; what every offset the
  // archive records is moved by.
  std::int64_t shift = 0;
};

enum class CentralDirectoryFound {
  Found,
  NoEndRecord,  // the file has no end record at all
  Damaged,      // an end record that leads nowhere: a locator without its record, a size past the file
};

// `len` bytes at file offset `at`, valid until the next call; nullptr when
// the file ends first or cannot be read.
using ArchiveBytes = std::function<const unsigned char*(std::uint64_t at, std::size_t len)>;

CentralDirectoryFound FindCentralDirectory(std::uint64_t fileSize, const ArchiveBytes& bytes,
                                           CentralDirectoryPlace& place);

}  // namespace inst
