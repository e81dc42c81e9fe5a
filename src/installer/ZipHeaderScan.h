// The archive component's own reading of an archive: it searches for the
// first local entry header, then follows the headers from one entry's data
// to the next, so that the installer knows how many entries there are
// before the unzip library starts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "installer/ZipDecl.h"

namespace inst {

class ZipHeaderInput;

struct TZipHeaderScanResult {
  std::vector<std::unique_ptr<ZipDirEntry>>& entries;  // every entry found is added here
  std::int32_t& firstHeaderOffset;                     // where the first header was found
};

// Reads from the input's position on. A search that finds no header shows
// "No valid zip entries found"; a fault after the first entry raises
// plat::EStreamError, and the entries found until then stay in the list.
void ScanHeaders(ZipHeaderInput& in, const TZipHeaderScanResult& out);

}  // namespace inst
