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

namespace plat {
class TStream;
}

namespace inst {

// The compressed size of a ZIP64 extra field in a local header (which holds
// the uncompressed size first, then the compressed one), when there is one.
std::optional<std::uint64_t> LocalZip64CompressedSize(std::span<const std::uint8_t> extra);

// The compressed size of each entry, by the file offset of its local header,
// as the central directory at the end of the stream records them. Empty when
// there is no readable central directory. The stream's position is left
// wherever the reading ended.
std::map<std::int64_t, std::uint64_t> CentralDataSizes(plat::TStream& stream);

}  // namespace inst
