#pragma once
// The GIF variant of LZW decoding, read straight from the chain of data
// sub-blocks into an 8-bit buffer, pixels in the order the data gives them.
// The decoder never reads outside its input and never writes outside the
// buffer it is given, whatever the codes are.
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

// Bytes the decoder may write beyond the pixels it places (strings are
// copied in steps of eight); the buffer must have them after its pixels.
constexpr size_t kLzwSlack = 8;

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
  uint64_t Placed = 0;  // pixels placed, from the start of the buffer
};

// Decodes the chain of data sub-blocks at Blocks (its first length byte), of
// which at most Count bytes are there, with minimum code size MinCodeSize;
// the zero-length block ends the data. At most PixelCount pixels go to
// Pixels, which holds PixelCount + kLzwSlack bytes; those the data does not
// reach are left undefined. Colour values above 255 (only possible with
// minimum code sizes 9 to 11) are stored as 255.
TLzwResult DecodeLzwBlocks(int minCodeSize, const uint8_t* blocks, size_t count, uint8_t* pixels,
                           size_t pixelCount);

}  // namespace hv
