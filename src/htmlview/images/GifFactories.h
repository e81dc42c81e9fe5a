#pragma once
// How the document obtains GIFs: a structure scan first, so the frame count
// is known before pixel memory is spent, then the full load on the same
// object. The GIF comes back loaded at frame 1, not animating and not shown.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

namespace plat {
class TStream;
}

namespace hv {

class TGIFImage;

// Null when the file is no readable GIF. Still is true unless the GIF has
// more than one frame.
// The same over bytes in memory; a GIF whose full load would hold more than
// MaxBytes is refused after the scan, before any pixel memory is spent.
std::unique_ptr<TGIFImage> LoadGifFromBytes(const uint8_t* data, size_t size, bool& still,
                                            int64_t maxBytes = std::numeric_limits<int64_t>::max());
std::unique_ptr<TGIFImage> LoadGifFromFile(std::string_view fileName, bool& still);
std::unique_ptr<TGIFImage> LoadGifFromStream(bool& still, plat::TStream& stream);

}  // namespace hv
