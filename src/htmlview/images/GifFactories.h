#pragma once
// How the document obtains GIFs: a structure scan first, so the frame count
// is known before pixel memory is spent, then the full load on the same
// object. The GIF comes back loaded at frame 1, not animating and not shown.
#include <memory>
#include <string_view>

namespace plat {
class TStream;
}

namespace hv {

class TGIFImage;

// Null when the file is no readable GIF. Still is true unless the GIF has
// more than one frame.
std::unique_ptr<TGIFImage> LoadGifFromFile(std::string_view fileName, bool& still);
std::unique_ptr<TGIFImage> LoadGifFromStream(bool& still, plat::TStream& stream);

}  // namespace hv
