#pragma once
// BMP and JPEG pictures loaded from files and memory streams into bitmaps for
// the screen, all on the one shared palette on 256-colour screens, with a
// mask when a transparent colour is asked for. Every loader returns null for
// a missing, unreadable, damaged, empty or unsupported picture and shows
// nothing; GIF and PNG content is not decoded here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "htmlview/images/Transparency.h"

namespace plat {
class TBitmap;
class TMemoryStream;
}  // namespace plat

namespace hv {

// Larger files are not taken for pictures; only regular files are read, so
// a device or a pipe named by a document cannot stall the view.
constexpr size_t kMaxPictureFile = size_t(64) << 20;

std::unique_ptr<plat::TBitmap> LoadBitmapFile(std::string_view fileName, bool asScreenBitmap);
inline std::unique_ptr<plat::TBitmap> LoadDibFile(std::string_view fileName) { return LoadBitmapFile(fileName, true); }

// A copy of Bitmap made compatible with the screen (mapped to the shared
// palette where there is one); Bitmap itself is consumed. Null stays null.
std::unique_ptr<plat::TBitmap> ToScreenBitmap(std::unique_ptr<plat::TBitmap> bitmap);

// Transparency may be set to the kind the file declares (GIF89a, PNG); a
// bottom-left request (BottomLeft) makes Mask from that pixel's colour.
std::unique_ptr<plat::TBitmap> LoadImageFile(std::string_view fileName, TTransparency& transparency,
                                             std::unique_ptr<plat::TBitmap>& mask);
// A file name's extension as the loaders compare it: lower case, its first
// ten characters.
std::string PictureExtension(std::string_view fileName);
// The same over a file's bytes in memory; Extension is the file's, in lower case.
std::unique_ptr<plat::TBitmap> LoadImageBytes(const uint8_t* data, size_t size, std::string_view extension,
                                              TTransparency& transparency, std::unique_ptr<plat::TBitmap>& mask);
// A JPEG drops a transparency request; a BMP honours BottomLeft.
std::unique_ptr<plat::TBitmap> LoadImageStream(plat::TMemoryStream* stream, TTransparency& transparency,
                                               std::unique_ptr<plat::TBitmap>& mask);
// The same over the stream's bytes.
std::unique_ptr<plat::TBitmap> LoadStreamBytes(const uint8_t* data, size_t size, TTransparency& transparency,
                                               std::unique_ptr<plat::TBitmap>& mask);

// What the screen picture of a BMP or JPEG would hold decoded, from the
// size its header claims; -1 for anything else or a header that cannot be read.
int64_t ClaimedBitmapBytes(const uint8_t* data, size_t size);

}  // namespace hv
