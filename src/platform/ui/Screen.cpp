/*
 * Turns cursor resources into images and keeps the screen cursor shown. CursorFromData reads the
 * first directory entry, and DecodeImage turns its bitmap into ARGB rows with the top row first.
 * LoadCursor finds the resource, and LoadFromEntry decodes it once and keeps the image in a cache
 * that outlives every caller, so the HCURSOR pointer it returns stays valid. TScreen resolves
 * which shape shows over the capturing control or the control under the mouse, then passes that
 * shape and any table image to the backend. Mouse and Clipboard only forward to the backend.
 */
#include "platform/ui/Screen.h"

#include <cctype>
#include <cstring>

#include "platform/base/ByteReader.h"
#include "platform/sys/Resources.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/MouseRouter.h"

namespace plat {

TScreen* Screen = new TScreen();
TMouse* Mouse = new TMouse();

namespace {

// One image of the directory: a header, colour table, XOR bits and AND mask, rows bottom-up.
std::shared_ptr<TCursorImage> DecodeImage(const uint8_t* d, size_t n, int hotX, int hotY) {
  // Forty bytes hold every header field read below.
  if (n < 40) return nullptr;
  ByteReader header(d, n);
  uint32_t hsize = header.U32();
  // The header size is also the offset of the colour table, so it must lie inside the data.
  if (hsize < 40 || hsize > n) return nullptr;
  int w = header.I32();
  int h2 = header.I32();  // the colour bits and the mask together
  header.Skip(2);         // planes
  int bpp = header.U16();
  header.Skip(16);  // compression, image size, resolution
  uint32_t used = header.U32();
  if (w <= 0 || w > 256 || h2 <= 0 || h2 > 512) return nullptr;
  // Example: a 32 x 32 cursor stores a height of 64, which gives h = 32.
  int h = h2 / 2;
  if (h <= 0) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  // A used count of 0 means a full table, for example 16 entries at 4 bits. Images deeper than 8
  // bits have no table.
  size_t colors = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
  if (colors > 256) return nullptr;
  size_t pal = hsize;
  size_t xorOff = pal + colors * 4;
  // Rows are padded to 4 bytes. Example: w = 32 at 4 bits is 128 bits, so (128 + 31) / 32 * 4 = 16
  // bytes.
  size_t xorStride = ((static_cast<size_t>(w) * static_cast<size_t>(bpp) + 31) / 32) * 4;
  size_t andOff = xorOff + xorStride * static_cast<size_t>(h);
  size_t andStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  // A missing AND mask is tolerated, but the colour rows must fit in the data.
  bool haveAnd = andOff + andStride * static_cast<size_t>(h) <= n;
  if (xorOff + xorStride * static_cast<size_t>(h) > n) return nullptr;
  auto img = std::make_shared<TCursorImage>();
  img->width = w;
  img->height = h;
  img->hotX = hotX;
  img->hotY = hotY;
  img->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up, so row y of the image is stored row h - 1 - y.
    const uint8_t* row = d + xorOff + xorStride * static_cast<size_t>(h - 1 - y);
    const uint8_t* mrow = haveAnd ? d + andOff + andStride * static_cast<size_t>(h - 1 - y) : nullptr;
    for (int x = 0; x < w; ++x) {
      uint32_t argb = 0;
      bool masked = mrow && ((mrow[x / 8] >> (7 - x % 8)) & 1);
      if (bpp == 32) {
        const uint8_t* p = row + x * 4;
        argb = (static_cast<uint32_t>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
        // Without a mask, alpha 0 marks a transparent pixel. With a mask, an unmasked pixel of
        // alpha 0 is treated as having no alpha channel and becomes opaque.
        if (!haveAnd && (argb >> 24) == 0) masked = true;
        if ((argb >> 24) == 0 && !masked) argb |= 0xFF000000u;
      } else if (bpp == 24) {
        const uint8_t* p = row + x * 3;
        argb = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
      } else {
        int idx;
        if (bpp == 8) idx = row[x];
        else if (bpp == 4) idx = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
        else idx = (row[x / 8] >> (7 - x % 8)) & 1;
        // An index past the colour table leaves the pixel at 0.
        if (static_cast<size_t>(idx) < colors) {
          const uint8_t* c = d + pal + static_cast<size_t>(idx) * 4;
          argb = 0xFF000000u | (c[2] << 16) | (c[1] << 8) | c[0];
        }
        // A set mask bit with a set colour bit inverts the screen; shown as black.
        if (masked && bpp == 1 && idx == 1) {
          masked = false;
          argb = 0xFF000000u;
        }
      }
      // A masked pixel becomes fully transparent.
      if (masked) argb = 0;
      img->pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = argb;
    }
  }
  return img;
}

std::map<std::string, std::shared_ptr<TCursorImage>>& LoadedCursors() {
  static std::map<std::string, std::shared_ptr<TCursorImage>> m;
  return m;
}

HCURSOR LoadFromEntry(const ResourceEntry* e) {
  if (!e) return nullptr;
  // One picture per resource, however it is named.
  std::string key = std::to_string(reinterpret_cast<uintptr_t>(e->data)) + ":" + std::to_string(e->size);
  auto& m = LoadedCursors();
  auto it = m.find(key);
  if (it != m.end()) return it->second.get();
  auto img = CursorFromData(e->data, e->size);
  if (!img) return nullptr;
  HCURSOR h = img.get();
  // The map keeps the image alive, and entries are only added here.
  m[key] = std::move(img);
  return h;
}

}  // namespace

std::shared_ptr<TCursorImage> CursorFromData(const uint8_t* data, size_t size) {
  // The smallest accepted input is the 6-byte directory header plus one 16-byte entry.
  if (!data || size < 6 + 16) return nullptr;
  ByteReader dir(data, size);
  const uint16_t reserved = dir.U16();
  const uint16_t type = dir.U16();  // 1: icon, 2: cursor
  const int count = dir.U16();
  if (reserved != 0 || (type != 2 && type != 1)) return nullptr;
  // All count entries must fit, though only the first one is read.
  if (count < 1 || 6 + static_cast<size_t>(count) * 16 > size) return nullptr;
  dir.Skip(4);  // width, height, colour count, reserved
  int hotX = dir.U16();
  int hotY = dir.U16();
  // In an icon these two fields are not a hot spot, so an icon's hot spot is set to (0, 0).
  if (type == 1) hotX = hotY = 0;
  const uint32_t len = dir.U32();
  const uint32_t off = dir.U32();
  // The check is written as len > size - off so that off + len cannot overflow.
  if (off >= size || len > size - off) return nullptr;
  return DecodeImage(data + off, len, hotX, hotY);
}

HCURSOR LoadCursor(const std::string& name) {
  std::string n = name;
  // "#1003" and "1003" both look up "1003".
  if (!n.empty() && n[0] == '#') n.erase(0, 1);
  return LoadFromEntry(FindResource(n, "CURSOR"));
}

HCURSOR LoadCursor(int id) { return LoadFromEntry(FindResource(id, "CURSOR")); }

void TScreen::SetCursor(TCursor v) {
  // Setting the same cursor again makes no backend call.
  if (cursor_ == v) return;
  cursor_ = v;
  UpdateCursor();
}

HCURSOR TScreen::Cursors(TCursor index) const {
  auto it = cursors_.find(index);
  return it == cursors_.end() ? nullptr : it->second;
}

void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
  cursors_[index] = cursor;
  UpdateCursor();
}

int TScreen::Width() const { return Backend().ScreenSize().cx; }
int TScreen::Height() const { return Backend().ScreenSize().cy; }
TCustomForm* TScreen::ActiveForm() const { return Application->ActiveForm(); }
int TScreen::FormCount() const { return static_cast<int>(Application->Forms().size()); }
TCustomForm* TScreen::Forms(int i) const { return Application->Forms().at(static_cast<size_t>(i)); }

TCursor TScreen::EffectiveCursor(const TControl* c) const {
  // The screen cursor wins. Otherwise the nearest control up the parent chain with its own cursor
  // wins, and crArrow is used when none has one.
  if (cursor_ != crDefault) return cursor_;
  for (const TControl* p = c; p; p = p->Parent())
    if (p->Cursor() != crDefault) return p->Cursor();
  return crArrow;
}

void TScreen::UpdateCursor() {
  TControl* c = GetCaptureControl();
  if (!c) c = ControlUnderMouse();
  TCursor shape = EffectiveCursor(c);
  // Only positive shapes are looked up in the table. The other shapes reach the backend with no
  // image.
  Backend().SetCursorShape(shape, shape > 0 ? Cursors(shape) : nullptr);
}

TPoint TMouse::CursorPos() const { return Backend().MousePos(); }
TControl* TMouse::Capture() const { return GetCaptureControl(); }

std::string TClipboard::AsText() const { return Backend().ClipboardText(); }
void TClipboard::SetAsText(const std::string& v) { Backend().SetClipboardText(v); }
TClipboard* Clipboard() {
  static TClipboard c;
  return &c;
}

}  // namespace plat
