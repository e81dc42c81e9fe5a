#include "htmlview/images/ImageLoad.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "htmlview/images/Dib.h"
#include "htmlview/images/ImageFormats.h"
#include "htmlview/images/JpegDecoder.h"
#include "htmlview/images/Masks.h"
#include "htmlview/images/ScreenPalette.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DcScope.h"
#include "platform/gfx/Dib.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Streams.h"

namespace hv {

using namespace plat;

namespace {

// A stream shorter than this holds no picture worth decoding.
constexpr int64_t kMinPictureStream = 20;

// A JPEG for this screen, decoded on its own (the caller copies it for the screen).
std::unique_ptr<TBitmap> DecodeJpegOnItsOwn(const uint8_t* data, size_t size) {
  TJpegOptions options;
  options.EightBits = ScreenColorBits <= 8;
  options.Palette = ViewerPalette;  // null on 16-colour screens: libjpeg's own palette
  return DecodeJpeg(data, size, options);
}

// BMP and JPEG only; a picture without pixels counts as damaged, since
// scaling and tiling it would divide by zero, and so does one whose data
// ends before its last row.
std::unique_ptr<TBitmap> DecodeBitmap(const uint8_t* data, size_t size) {
  std::unique_ptr<TBitmap> bitmap;
  switch (DetectImageFormat(data, size)) {
    case TImageFormat::Bmp:
      // A cut file is damaged: refused before a surface of the size its
      // header claims is made.
      if (!BmpDataComplete(data, size)) return nullptr;
      bitmap = std::make_unique<TBitmap>();
      bitmap->LoadFromBytes(data, size);
      break;
    case TImageFormat::Jpeg:
      bitmap = DecodeJpegOnItsOwn(data, size);
      break;
    default:
      return nullptr;
  }
  if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return nullptr;
  return bitmap;
}

// A screen picture carries its own table on an indexed screen, else the
// viewer's palette (none on a direct-colour screen).
std::unique_ptr<TBitmap> WithScreenPalette(std::unique_ptr<TBitmap> picture) {
  if (!picture->Palette()) picture->SetPalette(CopyPalette(ViewerPalette));
  return picture;
}

// The screen picture of a BMP or JPEG. A JPEG is decoded straight into a
// bitmap of the screen's format, which saves a full copy of a large photo;
// a BMP is read and then copied for the screen.
std::unique_ptr<TBitmap> DecodeScreenBitmap(const uint8_t* data, size_t size) {
  if (DetectImageFormat(data, size) != TImageFormat::Jpeg) return ToScreenBitmap(DecodeBitmap(data, size));
  std::unique_ptr<TBitmap> picture;
  {
    // The screen's colours are those of the viewer's palette, as when a
    // picture is copied for the screen.
    ScopedScreenDC screen;
    std::optional<ScopedSelectPalette> palette;
    if (ViewerPalette) {
      palette.emplace(screen.Handle(), ViewerPalette);
      RealizePalette(screen.Handle());
    }
    picture = DecodeJpegForScreen(data, size, ViewerPalette);
  }
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return nullptr;
  return WithScreenPalette(std::move(picture));
}

std::unique_ptr<TBitmap> LoadBitmapBytes(const std::vector<uint8_t>& bytes, bool asScreenBitmap) {
  try {
    return asScreenBitmap ? DecodeScreenBitmap(bytes.data(), bytes.size()) : DecodeBitmap(bytes.data(), bytes.size());
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The screen copy of a decoded picture; without one, the mask goes too.
std::unique_ptr<TBitmap> ScreenPictureKeepingMask(std::unique_ptr<TBitmap> bitmap, std::unique_ptr<TBitmap>& mask) {
  std::unique_ptr<TBitmap> picture = ToScreenBitmap(std::move(bitmap));
  if (!picture) mask.reset();
  return picture;
}

}  // namespace

std::string PictureExtension(std::string_view fileName) { return LowerCase(ExtractFileExt(fileName).substr(0, 10)); }

std::unique_ptr<TBitmap> LoadBitmapFile(std::string_view fileName, bool asScreenBitmap) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(fileName, bytes, kMaxPictureFile)) return nullptr;
  return LoadBitmapBytes(bytes, asScreenBitmap);
}

std::unique_ptr<TBitmap> ToScreenBitmap(std::unique_ptr<TBitmap> bitmap) {
  if (!bitmap) return nullptr;
  HBITMAP handle = nullptr;
  {
    ScopedScreenDC screen;
    ScopedMemoryDC dc(screen.Handle());
    if (!dc) return nullptr;
    std::optional<ScopedSelectPalette> palette;
    if (ViewerPalette) {
      palette.emplace(dc.Handle(), ViewerPalette);
      RealizePalette(dc.Handle());
    }
    TDib copy(dc.Handle(), *bitmap);
    handle = copy.CreateScreenBitmap();
  }
  if (!handle) return nullptr;
  auto result = std::make_unique<TBitmap>();
  result->SetHandle(handle);
  return WithScreenPalette(std::move(result));
}

std::unique_ptr<TBitmap> LoadImageFile(std::string_view fileName, TTransparency& transparency,
                                       std::unique_ptr<TBitmap>& mask) {
  mask.reset();
  std::vector<uint8_t> bytes;
  if (!FileExists(fileName) || !ReadRegularFile(fileName, bytes, kMaxPictureFile)) return nullptr;
  return LoadImageBytes(bytes.data(), bytes.size(), PictureExtension(fileName), transparency, mask);
}

std::unique_ptr<TBitmap> LoadImageBytes(const uint8_t* data, size_t size, std::string_view extension,
                                        TTransparency& transparency, std::unique_ptr<TBitmap>& mask) {
  mask.reset();
  TColor key = 0;
  if (extension == ".gif" && ReadGif89TransparentColor(data, size, key))
    transparency = TTransparency::Gif89;
  else if (extension == ".png" && ReadPngTransparentColor(data, size, key))
    transparency = TTransparency::Png;

  try {
    if (transparency == TTransparency::None) return DecodeScreenBitmap(data, size);
    std::unique_ptr<TBitmap> bitmap = DecodeBitmap(data, size);
    if (!bitmap) return nullptr;
    mask = transparency == TTransparency::BottomLeft ? MakeMask(*bitmap, false, 0) : MakeMask(*bitmap, true, key);
    if (!mask) return nullptr;
    // The mask was taken from the decoded pixels; the same pixels become
    // the screen picture, so the file is decoded once.
    return ScreenPictureKeepingMask(std::move(bitmap), mask);
  } catch (const std::exception&) {
    mask.reset();
    return nullptr;
  }
}

std::unique_ptr<TBitmap> LoadImageStream(TMemoryStream* stream, TTransparency& transparency,
                                         std::unique_ptr<TBitmap>& mask) {
  mask.reset();
  if (!stream || !stream->Memory()) return nullptr;
  stream->SetPosition(0);
  return LoadStreamBytes(stream->Memory(), size_t(stream->Size()), transparency, mask);
}

std::unique_ptr<TBitmap> LoadStreamBytes(const uint8_t* data, size_t size, TTransparency& transparency,
                                         std::unique_ptr<TBitmap>& mask) {
  mask.reset();
  if (!data || size < size_t(kMinPictureStream)) return nullptr;
  const TImageFormat format = DetectImageFormat(data, size);
  if (format != TImageFormat::Bmp && format != TImageFormat::Jpeg) return nullptr;
  if (format == TImageFormat::Jpeg) transparency = TTransparency::None;
  try {
    if (transparency != TTransparency::BottomLeft) return DecodeScreenBitmap(data, size);
    std::unique_ptr<TBitmap> bitmap = DecodeBitmap(data, size);
    if (!bitmap) return nullptr;
    mask = MakeMask(*bitmap, false, 0);
    return ScreenPictureKeepingMask(std::move(bitmap), mask);
  } catch (const std::exception&) {
    mask.reset();
    return nullptr;
  }
}

int64_t ClaimedBitmapBytes(const uint8_t* data, size_t size) {
  int width = 0, height = 0;
  switch (DetectImageFormat(data, size)) {
    case TImageFormat::Bmp:
      if (!BmpDimensions(data, size, width, height)) return -1;
      break;
    case TImageFormat::Jpeg:
      if (!ReadJpegSize(data, size, width, height)) return -1;
      break;
    default:
      return -1;
  }
  return int64_t(width) * int64_t(height) * (ScreenColorBits <= 8 ? 1 : 4);
}

}  // namespace hv
