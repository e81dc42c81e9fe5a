#pragma once
// A picture's bytes turned into what a page shows, as the document loads
// them: a GIF by the GIF reader (a still one becomes a plain bitmap with its
// mask, an animated one stays as it is); anything else, and a GIF the reader
// refuses, by the BMP and JPEG loaders. A picture that would hold more
// decoded memory than the caller allows is not decoded at all.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "htmlview/images/Transparency.h"

namespace plat {
class TBitmap;
class TPersistent;
}  // namespace plat

namespace hv {

class TGIFImage;

// Where the bytes came from decides the readers: a stream is a GIF when its
// first bytes say so and is otherwise read as a stream; a file is a GIF when
// its name ends in .gif and is otherwise read by content, its extension (in
// lower case) telling which transparent colour it may declare.
struct TPictureSource {
  bool FromFile = false;
  std::string_view Extension;
};

std::unique_ptr<plat::TPersistent> LoadPicture(const uint8_t* data, size_t size, const TPictureSource& source,
                                               int64_t maxBytes, TTransparency& transparency,
                                               std::unique_ptr<plat::TBitmap>& mask);

// The picture as one of its kinds; both null for anything else.
struct TPictureKind {
  plat::TBitmap* Bitmap = nullptr;
  TGIFImage* Gif = nullptr;
};
TPictureKind KindOf(plat::TPersistent* picture);

// The decoded memory a picture (and a mask, which may be null) holds.
int64_t PictureBytes(plat::TPersistent* picture, plat::TBitmap* mask = nullptr);
// Scaling and tiling divide by a picture's sides: one without pixels is no picture.
bool HasPixels(plat::TPersistent* picture);

}  // namespace hv
