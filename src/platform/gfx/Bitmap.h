#pragma once
// TBitmap: a picture held in a GDI bitmap, with a canvas over it, pixel formats 1, 4,
// 8, 16, 24 and 32 bits, a palette, transparency settings and the Windows BMP file
// format. Every bitmap keeps its own pixels (HandleType only records DIB or DDB).
// ScanLine gives a top-down row as Surface keeps it: one byte (index) per pixel for
// 1, 4 and 8 bits, one uint32_t 0x00RRGGBB per pixel for 16, 24 and 32 bits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Graphic.h"
#include "platform/gfx/Palette.h"
#include "platform/gfx/Surface.h"

namespace plat {

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TBitmapHandleType { bmDIB, bmDDB };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const override;
  int Height() const override;
  // Resizing keeps the pixels that still fit; new pixels are white.
  void SetWidth(int w) override;
  void SetHeight(int h) override;
  void SetSize(int w, int h);
  bool Empty() const override;

  // pfDevice is the screen depth. Changing the format converts the pixels.
  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat f);
  bool Monochrome() const;
  void SetMonochrome(bool m);
  TBitmapHandleType HandleType() const { return handleType_; }
  void SetHandleType(TBitmapHandleType t) { handleType_ = t; }

  // The bitmap's GDI handle, owned by the bitmap (made on demand: 0 x 0 gives a
  // 1 x 1 monochrome handle that reports size 0 here).
  HBITMAP Handle();
  // Takes ownership of h (null empties the bitmap).
  void SetHandle(HBITMAP h);
  // Gives up ownership of the handle; the bitmap is empty afterwards.
  HBITMAP ReleaseHandle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  // The palette, owned by the bitmap; the bitmap's colour table follows it.
  HPALETTE Palette();
  void SetPalette(HPALETTE p);  // takes ownership
  HPALETTE ReleasePalette();

  TCanvas& Canvas();

  // Transparent drawing leaves out TransparentColor: in tmAuto the colour of the
  // bottom-left pixel (white for an empty or monochrome bitmap's 1 bits), in tmFixed
  // the colour set. Setting TransparentColor switches to tmFixed.
  TColor TransparentColor();
  void SetTransparentColor(TColor c);
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode m);

  void LoadFromFile(const std::string& Path);  // EInvalidGraphic, EOutOfResources, EFOpenError-like
  void SaveToFile(const std::string& Path);
  void LoadFromBytes(const uint8_t* Data, size_t Size);
  std::vector<uint8_t> SaveToBytes();
  // Any stream with int Read(void*, int) / Write(const void*, int): reads to its end.
  template <class Stream>
  void LoadFromStream(Stream& S) {
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    for (;;) {
      int n = int(S.Read(buf, int(sizeof buf)));
      if (n <= 0) break;
      data.insert(data.end(), buf, buf + n);
    }
    LoadFromBytes(data.data(), data.size());
  }
  template <class Stream>
  void SaveToStream(Stream& S) {
    std::vector<uint8_t> data = SaveToBytes();
    if (!data.empty()) S.Write(data.data(), int(data.size()));
  }

  void Assign(const TPersistent* Source) override;  // a deep copy of a TBitmap
  void Dormant() {}
  void FreeImage() {}
  // Turns the bitmap into its mask: pixels of Color white, others black (1 bit).
  void Mask(TColor Color);
  void* ScanLine(int Row);  // throws EInvalidGraphicOperation outside 0..Height-1

  void Draw(TCanvas& Canvas, const TRect& Rect) override;

  // The surface behind the handle (null when empty).
  Surface* GetSurface();

 private:
  void Changing();
  void NewSurface(int w, int h, int bpp);
  int width_ = 0, height_ = 0;  // logical size (the handle of an empty bitmap is 1 x 1)
  HBITMAP handle_ = nullptr;
  HPALETTE palette_ = nullptr;
  TBitmapHandleType handleType_ = bmDIB;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clDefault;
  std::unique_ptr<TCanvas> canvas_;
  HDC canvasDc_ = nullptr;
  int bpp_ = 0;  // 0: screen depth
};

}  // namespace plat
