#pragma once
// The GIF reader (87a and 89a): a structure scan that walks every block and
// describes the frames without decoding pixels, and a full load that gives
// every frame a screen-compatible bitmap and, when transparent, a monochrome
// mask. Damaged, cut or oversized files never lead outside the data; they end
// the parse with the frames read so far, or fail the picture as a whole.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "htmlview/images/Lzw.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Object.h"
#include "platform/ui/Messages.h"

namespace plat {
class TBitmap;
class TCanvas;
class TStream;
class TMemoryStream;
}  // namespace plat

namespace hv {

class TGIFImage;
class TGifReader;

enum class TDisposal : uint8_t { None = 0, Keep = 1, Background = 2, Previous = 3 };

// 256 RGB triples.
using TGifColorTable = std::array<uint8_t, 768>;

constexpr int kMaxGifFrames = 256;
// Pictures beyond these fail as a whole: no side above kMaxGifSide, and every
// surface a full load makes (frames, their masks and saved copies, the
// composite image and mask, the decoding buffer) together at most
// kMaxGifBytes, colour surfaces counted at four bytes per pixel.
constexpr int kMaxGifSide = 16384;
constexpr int64_t kMaxGifBytes = int64_t(256) << 20;

// An off-screen surface frames are composed on before they reach the screen.
struct TOffscreenImage {
  plat::HDC Dc = nullptr;
  plat::HBITMAP Bitmap = nullptr;
  plat::HGDIOBJ Previous = nullptr;
  bool Owned = true;  // false while it shows a bitmap that belongs to a frame
  int Width = 0, Height = 0;  // as made
  bool Exists() const { return Dc != nullptr; }
  // Makes it W x H (monochrome when Mono) and fills it with Rop (BLACKNESS or WHITENESS).
  void Make(int w, int h, bool mono, plat::DWORD fillRop);
  // Shows Bitmap, which stays its owner's: the selection keeps it alive until Delete.
  void Show(plat::HBITMAP bitmap);
  void Delete();
};

// What shows through a transparent GIF where it is drawn: a solid colour,
// or the page's background picture tiled from the document's origin.
struct TGifBackdrop {
  plat::TColor Color = 0;          // an RGB value; used when there is no tile
  plat::TBitmap* Tile = nullptr;   // not owned
  int32_t ScrollTop = 0;           // the document's scroll offset when drawn
};

// The work image is kept only up to this many pixels; a GIF drawn larger
// goes straight onto the target, so a huge requested size costs no memory.
constexpr int64_t kMaxGifWorkPixels = int64_t(4) << 20;

class TFrame : public plat::TObject {
public:
  explicit TFrame(TGIFImage* owner);
  // A copy for Owner: description, image and the masks and saved bitmaps the
  // source has, but no colour table.
  TFrame(const TFrame& source, TGIFImage* owner);
  ~TFrame() override;
  TFrame& operator=(const TFrame&) = delete;

  // Decodes the image data at P (the minimum code size byte) into Pixels,
  // FrameWidth x FrameHeight bytes in the order of the data (interlaced rows
  // pass by pass) and kLzwSlack more; P ends after the data's terminator, or
  // at the end of the data.
  virtual TLzwResult DecodeRaster(TGifReader& p, uint8_t* pixels);
  // Reads one frame starting at its separator byte, moving P past it; Control
  // carries timing and transparency from the preceding extension.
  virtual bool ReadFrame(TGifReader& p, const TGifColorTable& globalTable, const uint8_t control[6]);

  int FrameLeft = 0, FrameTop = 0;
  int FrameWidth = 0, FrameHeight = 0;
  int TableBits = 0;
  int DelayMs = 0;
  TDisposal Disposal = TDisposal::None;
  bool HasLocalTable = false;
  bool Interlaced = false;
  bool Transparent = false;
  uint8_t TransparentIndex = 0;
  const uint8_t* ColorTable = nullptr;  // own table or the owner's global one
  std::unique_ptr<plat::TBitmap> FrameImage;
  std::unique_ptr<plat::TBitmap> FrameMask;
  std::unique_ptr<plat::TBitmap> SavedImage;
  std::unique_ptr<plat::TBitmap> SavedMask;
  TGIFImage* OwnerImage;

private:
  // Turns the decoded buffers into FrameImage and FrameMask.
  // Transparency is read off the pixels themselves.
  void MakeBitmaps(const uint8_t* pixels, uint64_t placed);
  std::unique_ptr<TGifColorTable> OwnTable;
};

class TGIFImage : public plat::TPersistent {
public:
  TGIFImage();
  ~TGIFImage() override;
  TGIFImage(const TGIFImage&) = delete;
  TGIFImage& operator=(const TGIFImage&) = delete;

  // Parses GifData; False for data that is not a GIF or is too large.
  virtual bool ReadGifStream();

  // Full loads and structure scans; False on any failure, the image then
  // being released. ScanStream lets an error while copying the stream pass.
  bool LoadFile(const std::string& fileName);
  bool LoadStream(plat::TStream& stream);
  bool ScanFile(const std::string& fileName);
  bool ScanStream(plat::TStream& stream);
  // The same over bytes in memory, read in place (Scanning chooses the mode).
  bool LoadBytes(const uint8_t* data, size_t size, bool scanning);

  // A private copy of a loaded GIF that animates on its own clock, at frame 1.
  static std::unique_ptr<TGIFImage> CreateCopy(const TGIFImage& source);

  void ClearFrames();
  void ReleaseAll();
  // Puts frame CurrentFrame onto the composite image (nothing while scanning).
  void ComposeFrame();
  // Undoes what frame Index left on the composite, as its disposal asks.
  void DisposeFrame(int index);
  // Draws the composite stretched into (X, Y, W, H); Backdrop shows through
  // transparent pixels. The rectangle is remembered even when nothing is painted.
  void Draw(plat::TCanvas& canvas, const TGifBackdrop& backdrop, int x, int y, int w, int h);
  // Moves to the next frame once the current one's delay has passed, and
  // invalidates where the picture was last drawn in Window.
  void AdvanceIfDue(plat::HWND window);
  void SetAnimating(bool value);
  // Lays frame Index over what the current frame's disposal leaves; below 1
  // means the last frame, beyond the last means frame 1.
  void SetFrameIndex(int index);
  void SetShown(bool value) { Shown = value; }
  // Frame 1's picture and mask as bitmaps the GIF keeps; null when there is none.
  plat::TBitmap* FirstFrameBitmap();
  plat::TBitmap* FirstFrameMask();

  // The memory a full load holds once done (frames, their masks and saved
  // copies, the composite image and mask), known after a scan.
  int64_t PlannedBytes() const { return PixelBytes + CompositeBytes(); }

  // Frames in file order, 1-based.
  TFrame* Frames(int index) const { return FrameList.at(size_t(index - 1)).get(); }

  bool Animated = false;
  int CurrentFrame = 1;
  bool Empty = true;
  int ScreenWidth = 0, ScreenHeight = 0;
  int FrameCount = 0;
  int LoopCount = 1;
  bool HasTransparency = false;
  bool Shown = true;
  int TableBits = 0;
  TGifColorTable GlobalColorTable{};
  TOffscreenImage CompositeImage;
  TOffscreenImage CompositeMask;
  TOffscreenImage WorkImage;
  bool NeedBackground = false;
  std::unique_ptr<plat::TBitmap> FirstFrameCopy;
  std::unique_ptr<plat::TBitmap> FirstMaskCopy;
  bool Animating = false;
  int LastDrawY = 0, LastDrawX = 0, LastDrawHeight = 0, LastDrawWidth = 0;
  int LoopIteration = 1;
  bool SkipFirstAdvance = true;
  bool Scanning = false;
  std::unique_ptr<plat::TMemoryStream> GifData;
  int LastAdvanceTime = 0, CurrentDelay = 0;
  bool DrawnSinceTick = false, IsCopy = false;

private:
  friend class TFrame;
  bool Parse(const uint8_t* data, size_t size);
  const uint8_t* ParseData = nullptr;
  size_t ParseSize = 0;
  // The buffer of the frame being decoded, shared by the frames of one
  // parse. It is left uncleared: pixels the data does not reach are painted
  // black in the bitmap afterwards.
  std::unique_ptr<uint8_t[]> PixelScratch;
  size_t PixelScratchSize = 0;
  void ReleaseScratch();
  // The latest graphic control extension; it applies to the next frame read.
  uint8_t Control[6] = {};
  std::vector<std::unique_ptr<TFrame>> FrameList;
  int64_t PixelBytes = 0;    // what the frames read so far will take
  int64_t PixelScratchBytes = 0;  // the largest decoding buffer so far
  // A still picture whose one frame covers the screen: the composite image
  // shows the frame's own bitmap instead of a copy of it.
  bool ShowsFrameItself() const;
  int64_t CompositeBytes() const;
  // A disposal made pixels transparent again, which the work image still shows.
  bool WorkStale = true;
  // Where the work image's background was taken from.
  int64_t WorkX = 0, WorkPageY = 0;
  void FillWorkBackground(const TGifBackdrop& backdrop, int x, int y, int w, int h);
  bool ReadExtension(TGifReader& p);
  // Steps through the blocks, reading the frames; False for a picture that
  // is no GIF or beyond the limits.
  bool WalkBlocks();
  bool Run(bool scanning);
};

}  // namespace hv
