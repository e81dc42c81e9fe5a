#pragma once
// The GIF variant of LZW decoding, placing pixels into an 8-bit buffer in
// plain or interlaced row order and marking transparent pixels in a 1-bit
// mask. The decoder never reads outside its input and never writes outside
// the raster, whatever the codes are.
#include <cstddef>
#include <cstdint>

namespace hv {

// Minimum code sizes the decoder accepts. Below 2 the code size would never
// grow; from 12 on the clear code itself would lie outside the 4096-entry
// tables.
constexpr int kLzwMinCodeSizeLow = 2;
constexpr int kLzwMinCodeSizeHigh = 11;
constexpr int kLzwTableSize = 4096;

inline bool LzwCodeSizeValid(int m) { return m >= kLzwMinCodeSizeLow && m <= kLzwMinCodeSizeHigh; }

// Where the pixels go. Rows are top row first. With MaskBits set, every
// pixel equal to TransparentIndex sets its bit (leftmost pixel in the most
// significant bit); the mask rows must start all zero.
struct TGifRaster {
  uint8_t* Pixels = nullptr;
  int PixelStride = 0;
  uint8_t* MaskBits = nullptr;
  int MaskStride = 0;
  int Width = 0;
  int Height = 0;
  bool Interlaced = false;
  uint8_t TransparentIndex = 0;
};

// The rows of a raster in the order the image data fills them: 0, 1, 2, ...
// or the four interlace passes (0, 8), (4, 8), (2, 4), (1, 2).
class TRowWalker {
public:
  TRowWalker(int height, bool interlaced) : Height(height), Interlaced(interlaced) {}
  // The next row, or -1 when every row has been handed out.
  int Next();

private:
  int Height;
  bool Interlaced;
  int Pass = 0;
  int Row = -1;
};

enum class TLzwStop : uint8_t {
  EndCode,       // the end code was read
  Filled,        // every pixel of the raster was placed
  Exhausted,     // the data ended before the end code
  BadFirstCode,  // a first code (at the start or after a clear) was not a colour
  Cycle,         // a code's string ran longer than the table can hold
};

struct TLzwResult {
  TLzwStop Stop = TLzwStop::Exhausted;
  uint64_t Placed = 0;  // pixels placed, in row order of TRowWalker
};

// Decodes the concatenated sub-block payload Codes[0..Count) with minimum
// code size MinCodeSize (which must pass LzwCodeSizeValid). Pixels that the
// data does not reach are left as they were. Colour values above 255 (only
// possible with minimum code sizes 9 to 11) are stored as 255.
TLzwResult DecodeLzw(int minCodeSize, const uint8_t* codes, size_t count, const TGifRaster& raster);
// The same read straight from the chain of data sub-blocks at Blocks (its
// first length byte), of which at most Count bytes are there; the
// zero-length block ends the data.
TLzwResult DecodeLzwBlocks(int minCodeSize, const uint8_t* blocks, size_t count, const TGifRaster& raster);

}  // namespace hv
