#include "htmlview/images/GifImage.h"

#include <algorithm>
#include <cstring>

#include "htmlview/images/GifBlocks.h"
#include "htmlview/images/ScreenPalette.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Dib.h"
#include "platform/gfx/Palette.h"
#include "platform/sys/Streams.h"

namespace hv {

using namespace plat;

namespace {

// Bytes a frame keeps once loaded: its image at four bytes per pixel, a
// monochrome mask at one byte per pixel when transparent, and for disposal-3
// frames a saved image and mask as well.
int64_t FrameBytes(int width, int height, bool transparent, bool savesPrevious) {
  const int64_t pixels = int64_t(width) * int64_t(height);
  int64_t bytes = pixels * 4 + (transparent ? pixels : 0);
  if (savesPrevious) bytes += pixels * 5;
  return bytes;
}

// The decoding buffer of one frame: a byte per pixel (twice on palette
// screens, where the rows are turned over into a bitmap of four-byte rows).
int64_t PixelScratchOf(int width, int height) {
  return (int64_t(width) * height + int64_t(kLzwSlack)) * (ViewerPalette ? 2 : 1);
}

TDisposal DisposalOf(uint8_t packed) {
  int d = (packed >> 2) & 7;
  if (d == 0 || d == 1 || d == 3) return TDisposal(d);
  return TDisposal::Background;
}

// Stray zero bytes after an image's data are passed over, in the scan and the
// full load alike, so that both see the same blocks.
void SkipZeros(TGifReader& p) {
  while (p.PeekByte() == 0) p.Skip(1);
}

Surface* SurfaceOf(HBITMAP bitmap) { return bitmap ? bitmap->surface.get() : nullptr; }

}  // namespace

// --- off-screen images ---

void TOffscreenImage::Make(int w, int h, bool mono, DWORD fillRop) {
  Delete();
  if (mono) {
    Bitmap = CreateBitmap(std::max(w, 1), std::max(h, 1), 1, 1, nullptr);
  } else {
    HDC screen = GetScreenDC();
    Bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseScreenDC(screen);
  }
  if (!Bitmap) throw EOutOfResources("Out of system resources");
  Owned = true;
  Width = w;
  Height = h;
  Dc = CreateCompatibleDC(nullptr);
  Previous = SelectObject(Dc, Bitmap);
  // A new direct-colour bitmap is already black.
  Surface* s = Bitmap->surface.get();
  if (!(fillRop == BLACKNESS && s && !s->Indexed())) PatBlt(Dc, 0, 0, w, h, fillRop);
}

void TOffscreenImage::Show(HBITMAP bitmap) {
  Delete();
  Dc = CreateCompatibleDC(nullptr);
  Previous = SelectObject(Dc, bitmap);
  Bitmap = bitmap;
  Owned = false;
}

void TOffscreenImage::Delete() {
  if (Dc) {
    SelectObject(Dc, Previous);
    DeleteDC(Dc);
  }
  if (Bitmap && Owned) DeleteObject(Bitmap);
  Dc = nullptr;
  Bitmap = nullptr;
  Previous = nullptr;
  Owned = true;
  Width = Height = 0;
}

// --- frames ---

TFrame::TFrame(TGIFImage* owner) : FrameImage(std::make_unique<TBitmap>()), OwnerImage(owner) {}

TFrame::TFrame(const TFrame& s, TGIFImage* owner)
    : FrameLeft(s.FrameLeft),
      FrameTop(s.FrameTop),
      FrameWidth(s.FrameWidth),
      FrameHeight(s.FrameHeight),
      TableBits(s.TableBits),
      DelayMs(s.DelayMs),
      Disposal(s.Disposal),
      HasLocalTable(s.HasLocalTable),
      Interlaced(s.Interlaced),
      Transparent(s.Transparent),
      TransparentIndex(s.TransparentIndex),
      FrameImage(std::make_unique<TBitmap>()),
      OwnerImage(owner) {
  FrameImage->Assign(s.FrameImage.get());
  auto copy = [](const std::unique_ptr<TBitmap>& from) -> std::unique_ptr<TBitmap> {
    if (!from) return nullptr;
    auto b = std::make_unique<TBitmap>();
    b->Assign(from.get());
    return b;
  };
  FrameMask = copy(s.FrameMask);
  SavedImage = copy(s.SavedImage);
  SavedMask = copy(s.SavedMask);
}

TFrame::~TFrame() {
  FrameMask.reset();
  SavedMask.reset();
  SavedImage.reset();
  OwnTable.reset();
  FrameImage.reset();
}

TLzwResult TFrame::DecodeRaster(TGifReader& p, uint8_t* pixels) {
  uint8_t m = 0;
  p.ReadByte(m);
  // The codes are read in place from the sub-blocks; the walk past them
  // afterwards only follows the length bytes.
  TLzwResult result =
      DecodeLzwBlocks(m, p.Here(), p.Remaining(), pixels, size_t(FrameWidth) * size_t(FrameHeight));
  p.SkipSubBlocks();
  return result;
}

bool TFrame::ReadFrame(TGifReader& p, const TGifColorTable& globalTable, const uint8_t control[6]) {
  const bool scanning = OwnerImage->Scanning;
  uint8_t separator, packed;
  uint16_t left, top, width, height;
  if (!p.ReadByte(separator) || !p.ReadWord(left) || !p.ReadWord(top) || !p.ReadWord(width) ||
      !p.ReadWord(height) || !p.ReadByte(packed))
    return false;
  if (separator != 0x2C) return false;
  FrameLeft = left;
  FrameTop = top;
  FrameWidth = width;
  FrameHeight = height;

  if (packed & 0x80) {
    HasLocalTable = true;
    TableBits = (packed & 7) + 1;
    size_t bytes = size_t(3) << TableBits;
    if (scanning) {
      if (!p.Skip(bytes)) return false;
    } else {
      OwnTable = std::make_unique<TGifColorTable>();
      OwnTable->fill(0);
      ColorTable = OwnTable->data();
      if (!p.ReadBytes(OwnTable->data(), bytes)) return false;
    }
  } else {
    HasLocalTable = false;
    ColorTable = globalTable.data();
    TableBits = 0;
  }
  Interlaced = (packed & 0x40) != 0;

  Disposal = DisposalOf(control[1]);
  DelayMs = (control[2] | (control[3] << 8)) * 10;
  Transparent = (control[1] & 1) != 0;
  TransparentIndex = control[4];

  if (Disposal == TDisposal::Previous && !scanning) {
    SavedImage = std::make_unique<TBitmap>();
    SavedImage->SetSize(FrameWidth, FrameHeight);
    SavedMask = std::make_unique<TBitmap>();
    SavedMask->SetMonochrome(true);
    SavedMask->SetSize(FrameWidth, FrameHeight);
  }

  // A minimum code size outside 2..11 cannot be decoded inside the tables.
  if (!LzwCodeSizeValid(p.PeekByte())) return false;

  if (scanning) {
    p.Skip(1);
    p.SkipSubBlocks();
    SkipZeros(p);
    return true;
  }

  // One buffer serves every frame of a parse; what the data does not reach
  // is painted black afterwards, so it need not be cleared.
  const size_t pixelBytes = size_t(FrameWidth) * size_t(FrameHeight) + kLzwSlack;
  if (OwnerImage->PixelScratchSize < pixelBytes) {
    OwnerImage->PixelScratch.reset();
    OwnerImage->PixelScratch.reset(new uint8_t[pixelBytes]);
    OwnerImage->PixelScratchSize = pixelBytes;
  }
  uint8_t* const pixels = OwnerImage->PixelScratch.get();
  if (Transparent) FrameMask = std::make_unique<TBitmap>();
  TLzwResult result = DecodeRaster(p, pixels);
  SkipZeros(p);
  MakeBitmaps(pixels, result.Placed);
  return true;
}

void TFrame::MakeBitmaps(const uint8_t* pixels, uint64_t placed) {
  const int w = FrameWidth, h = FrameHeight;
  if (w <= 0 || h <= 0) return;
  // The decoded rows in data order: interlaced ones come pass by pass.
  std::vector<int> dataRow;
  if (Interlaced) {
    dataRow.resize(size_t(h));
    TRowWalker rows(h, true);
    for (int i = 0, y; (y = rows.Next()) >= 0; ++i) dataRow[size_t(y)] = i;
  }
  auto rowOf = [&](int y) -> const uint8_t* {
    return pixels + size_t(Interlaced ? dataRow[size_t(y)] : y) * size_t(w);
  };
  // The pixels of row y the data reached, from the left.
  auto reachedIn = [&](int y) -> int {
    const uint64_t before = uint64_t(Interlaced ? dataRow[size_t(y)] : y) * uint64_t(w);
    return placed <= before ? 0 : int(std::min<uint64_t>(placed - before, uint64_t(w)));
  };
  const uint8_t t = TransparentIndex;

  // Pixel values at or beyond the table's colour count show black.
  const int n = 1 << (HasLocalTable ? TableBits : OwnerImage->TableBits);
  uint32_t rgb[256];
  for (int v = 0; v < 256; ++v) {
    const uint8_t* c = ColorTable + 3 * v;
    rgb[v] = v < n ? (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | c[2] : 0;
  }

  HBITMAP bitmap = nullptr;
  if (!ViewerPalette) {
    // On a direct-colour screen the DIB would map each value through its
    // colour table; do that straight into the screen bitmap. Every pixel is
    // written below, so the bitmap is not cleared first.
    bitmap = CreateUnclearedBitmap(w, h, false);
    if (!bitmap) throw EOutOfResources("Out of system resources");
    Surface* s = SurfaceOf(bitmap);
    if (s && !s->Indexed()) {
      uint32_t lut[256];
      std::memcpy(lut, rgb, sizeof lut);
      if (Transparent) lut[t] = 0;  // black under transparent pixels
      const uint32_t black = s->ToRaw(0);
      for (int y = 0; y < h; ++y) {
        const uint8_t* src = rowOf(y);
        uint32_t* dst = s->Row32(y);
        const int reached = reachedIn(y);
        for (int x = 0; x < reached; ++x) dst[x] = lut[src[x]];
        for (int x = reached; x < w; ++x) dst[x] = black;  // the data did not reach it
      }
    } else {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
  }

  if (!bitmap) {
    // Palette screens: an 8-bit DIB, bottom row first, realised on the
    // viewer's palette.
    const int dibStride = (w + 3) & ~3;
    auto info = std::make_unique<BITMAPINFO>();
    BITMAPINFOHEADER& hd = info->bmiHeader;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biBitCount = 8;
    hd.biCompression = BI_RGB;
    hd.biClrUsed = 256;
    hd.biSizeImage = DWORD(size_t(dibStride) * size_t(h));
    std::vector<uint8_t> bits(size_t(dibStride) * size_t(h));
    uint8_t map[256];
    if (ViewerPalette) {
      PALETTEENTRY entries[256] = {};
      GetPaletteEntries(ViewerPalette, 0, 256, entries);
      for (int v = 0; v < 256; ++v) {
        map[v] = v < n ? uint8_t(GetNearestPaletteIndex(ViewerPalette, RGB(ColorTable[3 * v], ColorTable[3 * v + 1],
                                                                            ColorTable[3 * v + 2])))
                       : 0;
        info->bmiColors[v] = RGBQUAD{entries[v].peBlue, entries[v].peGreen, entries[v].peRed, 0};
      }
    } else {
      for (int v = 0; v < 256; ++v) {
        map[v] = uint8_t(v);
        info->bmiColors[v] = RGBQUAD{uint8_t(rgb[v]), uint8_t(rgb[v] >> 8), uint8_t(rgb[v] >> 16), 0};
      }
    }
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = rowOf(y);
      uint8_t* dst = bits.data() + size_t(h - 1 - y) * size_t(dibStride);
      const int reached = reachedIn(y);
      for (int x = 0; x < reached; ++x) dst[x] = map[src[x]];
    }
    HDC screen = GetScreenDC();
    HPALETTE old = nullptr;
    if (ViewerPalette) {
      old = SelectPalette(screen, ViewerPalette, false);
      RealizePalette(screen);
    }
    bitmap = CreateDIBitmap(screen, &hd, CBM_INIT, bits.data(), info.get(), DIB_RGB_COLORS);
    if (ViewerPalette) SelectPalette(screen, old, false);
    ReleaseScreenDC(screen);
    if (!bitmap) throw EOutOfResources("Out of system resources");
    // Black under transparent pixels, and where the data did not reach.
    Surface* s = SurfaceOf(bitmap);
    const uint32_t black = s->ToRaw(0);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = rowOf(y);
      const int reached = reachedIn(y);
      if (Transparent)
        for (int x = 0; x < reached; ++x)
          if (src[x] == t) s->SetRawPixel(x, y, black);
      for (int x = reached; x < w; ++x) s->SetRawPixel(x, y, black);
    }
  }
  FrameImage->SetHandle(bitmap);

  if (Transparent) {
    HBITMAP mono = CreateUnclearedBitmap(w, h, true);  // every pixel is written below
    if (!mono) throw EOutOfResources("Out of system resources");
    Surface* s = SurfaceOf(mono);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = rowOf(y);
      uint8_t* dst = s->Row8(y);
      const int reached = reachedIn(y);
      for (int x = 0; x < reached; ++x) dst[x] = src[x] == t ? 1 : 0;
      for (int x = reached; x < w; ++x) dst[x] = 0;  // opaque where the data did not reach
    }
    FrameMask->SetHandle(mono);
  }
}

// --- the image ---

TGIFImage::TGIFImage() : GifData(std::make_unique<TMemoryStream>()) {}

TGIFImage::~TGIFImage() {
  while (!FrameList.empty()) FrameList.pop_back();
  GifData.reset();
  FirstFrameCopy.reset();
  FirstMaskCopy.reset();
  WorkImage.Delete();
  CompositeMask.Delete();
  CompositeImage.Delete();
}

void TGIFImage::ClearFrames() {
  Empty = true;
  // A composite that shows a frame's bitmap goes with the frames.
  if (!CompositeImage.Owned) CompositeImage.Delete();
  while (!FrameList.empty()) FrameList.pop_back();
  GifData->SetPosition(0);
  FrameCount = 0;
  CurrentFrame = 1;
  LoopCount = 1;
  LoopIteration = 1;
  SkipFirstAdvance = true;
  TableBits = 0;
  HasTransparency = false;
}

void TGIFImage::ReleaseAll() {
  ClearFrames();
  FirstFrameCopy.reset();
  FirstMaskCopy.reset();
  WorkImage.Delete();
  CompositeMask.Delete();
  CompositeImage.Delete();
}

bool TGIFImage::ReadExtension(TGifReader& p) {
  int label = p.PeekByte(1);
  uint8_t size = 0;
  switch (label) {
    case 0xF9: {  // graphic control
      p.Skip(2);
      if (!p.ReadByte(size)) return false;
      std::memset(Control, 0, sizeof Control);
      Control[0] = size;
      if (size == 0) return true;  // an empty block ends the extension
      // Only the fields the block holds are taken.
      for (int i = 0; i < 4 && i < size; ++i) Control[1 + i] = uint8_t(std::max(p.PeekByte(size_t(i)), 0));
      if (!p.Skip(size)) return false;
      Control[5] = uint8_t(std::max(p.PeekByte(), 0));
      return p.SkipSubBlocks();
    }
    case 0xFE:  // comment
      p.Skip(2);
      return p.SkipSubBlocks();
    case 0xFF: {  // application
      p.Skip(2);
      if (!p.ReadByte(size)) return false;
      if (size == 0) return true;
      const uint8_t* id = p.Here();
      bool netscape = size >= 11 && p.Remaining() >= 11 && std::memcmp(id, "NETSCAPE2.0", 11) == 0;
      if (!p.Skip(size)) return false;
      // The loop count sits in the first sub-block: length, id, count.
      if (netscape && p.PeekByte() >= 3 && p.Remaining() >= 4)
        LoopCount = p.PeekByte(2) | (p.PeekByte(3) << 8);
      return p.SkipSubBlocks();
    }
    case 0x01:  // plain text
      p.Skip(2);
      if (!p.ReadByte(size)) return false;
      if (size == 0) return true;
      if (!p.Skip(size)) return false;
      return p.SkipSubBlocks();
    default:
      return false;
  }
}

bool TGIFImage::WalkBlocks() {
  ClearFrames();
  std::memset(Control, 0, sizeof Control);
  PixelBytes = 0;
  PixelScratchBytes = 0;

  TGifReader p(ParseData, ParseSize);
  if (p.Remaining() < 3 || std::memcmp(p.Here(), "GIF", 3) != 0) return false;
  p.Skip(6);
  uint16_t width, height;
  uint8_t packed, background, aspect;
  if (!p.ReadWord(width) || !p.ReadWord(height) || !p.ReadByte(packed) || !p.ReadByte(background) ||
      !p.ReadByte(aspect))
    return false;
  GlobalColorTable.fill(0);
  if (packed & 0x80) {
    TableBits = (packed & 7) + 1;
    if (!p.ReadBytes(GlobalColorTable.data(), size_t(3) << TableBits)) return false;
  }

  for (;;) {
    int b = p.PeekByte();
    if (b == 0x21) {
      if (!ReadExtension(p)) break;
    } else if (b == 0x2C) {
      if (FrameCount == kMaxGifFrames) break;
      if (p.Remaining() < 10) break;
      int fw = p.PeekByte(5) | (p.PeekByte(6) << 8);
      int fh = p.PeekByte(7) | (p.PeekByte(8) << 8);
      const bool transparent = (Control[1] & 1) != 0;
      int64_t bytes = FrameBytes(fw, fh, transparent, DisposalOf(Control[1]) == TDisposal::Previous);
      const int64_t pixelScratch = std::max(PixelScratchBytes, PixelScratchOf(fw, fh));
      if (fw > kMaxGifSide || fh > kMaxGifSide || PixelBytes + bytes + pixelScratch > kMaxGifBytes)
        return false;
      FrameList.push_back(std::make_unique<TFrame>(this));
      ++FrameCount;
      if (!FrameList.back()->ReadFrame(p, GlobalColorTable, Control)) {
        // A frame that cannot be read is not kept; the ones before it are.
        FrameList.pop_back();
        --FrameCount;
        break;
      }
      PixelBytes += bytes;
      PixelScratchBytes = pixelScratch;
      TFrame* f = FrameList.back().get();
      TableBits = std::max(TableBits, f->TableBits);
      HasTransparency = HasTransparency || f->Transparent;
      std::memset(Control, 0, sizeof Control);
    } else {
      break;  // the trailer, the end of the data or a byte that is no block
    }
  }

  ScreenWidth = width;
  ScreenHeight = height;
  for (const auto& f : FrameList) {
    ScreenWidth = std::max(ScreenWidth, f->FrameLeft + f->FrameWidth);
    ScreenHeight = std::max(ScreenHeight, f->FrameTop + f->FrameHeight);
  }
  if (ScreenWidth > kMaxGifSide || ScreenHeight > kMaxGifSide) return false;
  return PixelBytes + PixelScratchBytes + CompositeBytes() <= kMaxGifBytes;
}

int64_t TGIFImage::CompositeBytes() const {
  // The composite image (unless it shows the one frame itself) and, with
  // transparency, the composite mask cover the whole screen.
  const int64_t screen = int64_t(ScreenWidth) * int64_t(ScreenHeight) * 4;
  return (ShowsFrameItself() ? 0 : screen) + (HasTransparency ? screen : 0);
}

void TGIFImage::ReleaseScratch() {
  PixelScratch.reset();
  PixelScratchSize = 0;
}

bool TGIFImage::ShowsFrameItself() const {
  if (FrameCount != 1) return false;
  const TFrame& f = *FrameList.front();
  return f.FrameLeft == 0 && f.FrameTop == 0 && f.FrameWidth == ScreenWidth && f.FrameHeight == ScreenHeight &&
         f.Disposal != TDisposal::Previous;
}

bool TGIFImage::ReadGifStream() { return Parse(GifData->Memory(), size_t(GifData->Size())); }

bool TGIFImage::Parse(const uint8_t* data, size_t size) {
  struct TEmptyAfter {
    TGIFImage* g;
    ~TEmptyAfter() {
      g->GifData->Clear();
      g->ParseData = nullptr;
      g->ParseSize = 0;
      g->ReleaseScratch();
    }
  } emptyAfter{this};
  ParseData = data;
  ParseSize = size;

  // A full load walks the structure first, so that a picture beyond the
  // limits fails before any pixel memory is spent.
  if (!Scanning) {
    Scanning = true;
    bool fits = WalkBlocks();
    Scanning = false;
    if (!fits) return false;
  }
  if (!WalkBlocks()) return false;

  CompositeImage.Delete();
  if (!Scanning) {
    if (FrameCount == 0) return false;
    // The buffers of the last frame are given back before the screen-size
    // surfaces are made.
    ReleaseScratch();
    // A still picture covering its screen is its own composite: composed on
    // black it would come out the same, pixel for pixel.
    if (ShowsFrameItself() && !Frames(1)->FrameImage->Empty())
      CompositeImage.Show(Frames(1)->FrameImage->Handle());
    else
      CompositeImage.Make(ScreenWidth, ScreenHeight, false, BLACKNESS);
    CompositeMask.Delete();
    if (HasTransparency) CompositeMask.Make(ScreenWidth, ScreenHeight, false, WHITENESS);
  }
  Animated = FrameCount > 1;
  Empty = false;
  ComposeFrame();
  return true;
}

bool TGIFImage::Run(bool scanning) {
  Scanning = scanning;
  return ReadGifStream();
}

bool TGIFImage::LoadBytes(const uint8_t* data, size_t size, bool scanning) {
  try {
    // Read in place: the bytes are the caller's for the whole parse.
    GifData->Clear();
    Scanning = scanning;
    if (Parse(data, size)) return true;
  } catch (...) {
  }
  ReleaseAll();
  return false;
}

bool TGIFImage::LoadFile(const std::string& fileName) {
  try {
    GifData->LoadFromFile(fileName);
    if (Run(false)) return true;
  } catch (...) {
  }
  ReleaseAll();
  return false;
}

bool TGIFImage::LoadStream(TStream& stream) {
  try {
    GifData->LoadFromStream(stream);
    if (Run(false)) return true;
  } catch (...) {
  }
  ReleaseAll();
  return false;
}

bool TGIFImage::ScanFile(const std::string& fileName) {
  try {
    GifData->LoadFromFile(fileName);
    if (Run(true)) return true;
  } catch (...) {
  }
  ReleaseAll();
  return false;
}

bool TGIFImage::ScanStream(TStream& stream) {
  GifData->LoadFromStream(stream);  // an error here is the caller's
  try {
    if (Run(true)) return true;
  } catch (...) {
  }
  ReleaseAll();
  return false;
}

}  // namespace hv
