#pragma once
// Device-independent bitmaps: the BITMAPINFO records, copying pixels in and out of
// bitmaps with colour tables (GetDIBits, SetDIBits, CreateDIBitmap), drawing DIBs
// onto contexts (StretchDIBits, SetDIBitsToDevice), and the Windows BMP file format
// (1, 4, 8, 16, 24, 32 bits; RLE4 and RLE8 on reading).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Surface.h"

namespace plat {

constexpr DWORD BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;

struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // positive: bottom row first; negative: top row first
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// A header followed by room for a full colour table (or the three masks of
// BI_BITFIELDS). With DIB_PAL_COLORS the table holds 16-bit palette indices.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

// Bytes of one stored DIB row: bits per pixel x width, padded to 32 bits.
int DibRowBytes(int Width, int BitCount);

// Reads rows [StartScan, StartScan + Lines) of Bitmap (counted from the bottom when
// biHeight > 0) into Bits in the format that Info->bmiHeader asks for. With Bits null
// and biBitCount 0, fills in the header (size, depth, image size) and, for indexed
// bitmaps, the colour table. Returns the number of rows copied, 0 on failure.
int GetDIBits(HDC Dc, HBITMAP Bitmap, UINT StartScan, UINT Lines, void* Bits, BITMAPINFO* Info,
              UINT Usage);
int SetDIBits(HDC Dc, HBITMAP Bitmap, UINT StartScan, UINT Lines, const void* Bits,
              const BITMAPINFO* Info, UINT Usage);
constexpr DWORD CBM_INIT = 4;
// A bitmap compatible with Dc, filled from Bits when Init has CBM_INIT.
HBITMAP CreateDIBitmap(HDC Dc, const BITMAPINFOHEADER* Header, DWORD Init, const void* Bits,
                       const BITMAPINFO* Info, UINT Usage);
// A bitmap of the DIB's own depth and colour table; *BitsOut receives its storage
// when not null (rows as Surface keeps them).
HBITMAP CreateDIBSection(HDC Dc, const BITMAPINFO* Info, UINT Usage, void** BitsOut);
// Source rows of a bottom-up DIB count from its bottom row, as the DIB stores them;
// those of a top-down DIB from its top row.
int StretchDIBits(HDC Dc, int XDest, int YDest, int DestWidth, int DestHeight, int XSrc, int YSrc,
                  int SrcWidth, int SrcHeight, const void* Bits, const BITMAPINFO* Info, UINT Usage,
                  DWORD Rop);
int SetDIBitsToDevice(HDC Dc, int XDest, int YDest, DWORD Width, DWORD Height, int XSrc, int YSrc,
                      UINT StartScan, UINT Lines, const void* Bits, const BITMAPINFO* Info,
                      UINT Usage);

// Windows BMP files. DecodeBmp throws EInvalidGraphic for malformed data (never reads
// outside the buffer) and EOutOfResources for pictures too large.
std::unique_ptr<Surface> DecodeBmp(const uint8_t* Data, size_t Size);
// Whether a BMP file holds all the pixels its header announces: every row of
// an uncompressed picture; for an RLE one, codes up to its end-of-picture
// code once the last row has begun (or past its last row), and no more
// pixels than its codes could paint, so moves and early ends cannot stand in
// for a picture of any size. False for data DecodeBmp refuses. Makes no
// surface, so it costs nothing whatever size the header claims.
bool BmpDataComplete(const uint8_t* Data, size_t Size);
// The size a BMP file's header claims; false for data DecodeBmp refuses.
bool BmpDimensions(const uint8_t* Data, size_t Size, int& Width, int& Height);
// Writes the surface at its own depth (16 bits as 24), bottom row first.
std::vector<uint8_t> EncodeBmp(const Surface& S);

}  // namespace plat
