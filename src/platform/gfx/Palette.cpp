/*
 * Emulates palettes and the system palette. The system palette is a process-wide table of 256
 * entries whose first and last ten slots hold the static colours. Realising a palette on an 8-bit
 * screen writes its entries into the 236 slots between them. Palette handles own a vector of
 * entries, which the get, set, resize and nearest-index functions read and change within its
 * bounds. On a 4-bit screen, GetSystemPaletteEntries reports a fixed 16-colour table instead.
 */
#include "platform/gfx/Palette.h"

#include <algorithm>

#include "platform/gfx/Screen.h"

namespace plat {

namespace {
const PALETTEENTRY kStatic[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};

// The first ten static colours fill slots 0 to 9 and the last ten fill 246 to 255; the slots
// between start zeroed.
std::vector<PALETTEENTRY> StaticSystemPalette() {
  std::vector<PALETTEENTRY> p(256);
  for (int i = 0; i < 10; ++i) p[size_t(i)] = kStatic[i];
  for (int i = 0; i < 10; ++i) p[size_t(246 + i)] = kStatic[10 + i];
  return p;
}

std::vector<PALETTEENTRY>& SystemPalette() {
  static std::vector<PALETTEENTRY> p = StaticSystemPalette();
  return p;
}
}  // namespace

// Discards everything realised so far and restores the static layout.
void ResetSystemPalette() { SystemPalette() = StaticSystemPalette(); }

const std::vector<PALETTEENTRY>& CurrentSystemPalette() { return SystemPalette(); }

// Realising on an 8-bit screen: the entries of the palette fill the free slots
// 10..245 in order; returns how many were mapped.
UINT LoadIntoSystemPalette(const std::vector<PALETTEENTRY>& entries) {
  // Unless the screen is 8-bit, nothing is mapped, 0 is returned and the system palette is
  // unchanged.
  if (ScreenBits() != 8) return 0;
  auto& sys = SystemPalette();
  UINT n = 0;
  // At most 236 entries are taken: a palette of 300 fills slots 10 to 245 and returns 236. Flags
  // are cleared in the copies.
  for (size_t i = 0; i < entries.size() && n < 236; ++i, ++n) {
    PALETTEENTRY e = entries[i];
    e.peFlags = 0;
    sys[10 + n] = e;
  }
  return n;
}

HPALETTE CreatePalette(const std::vector<PALETTEENTRY>& entries) {
  // A palette must have between 1 and 256 entries; otherwise no handle is made.
  if (entries.empty() || entries.size() > 256) return nullptr;
  return new GdiPalette(entries);
}

HPALETTE CreatePalette(const LOGPALETTE* Palette) {
  if (!Palette || Palette->palNumEntries == 0 || Palette->palNumEntries > 256) return nullptr;
  return CreatePalette(std::vector<PALETTEENTRY>(Palette->palPalEntry, Palette->palPalEntry + Palette->palNumEntries));
}

UINT GetPaletteEntries(HPALETTE Palette, UINT Start, UINT Count, PALETTEENTRY* Entries) {
  if (!Palette) return 0;
  UINT n = UINT(Palette->entries.size());
  // With no output buffer, returns the palette's entry count and ignores Start and Count.
  if (!Entries) return n;
  if (Start >= n) return 0;
  // Count is cut to the entries left after Start: a 16-entry palette asked for 10 from 12 copies
  // 4.
  UINT c = std::min(Count, n - Start);
  std::copy_n(Palette->entries.begin() + Start, c, Entries);
  return c;
}

UINT SetPaletteEntries(HPALETTE Palette, UINT Start, UINT Count, const PALETTEENTRY* Entries) {
  if (!Palette || !Entries) return 0;
  UINT n = UINT(Palette->entries.size());
  if (Start >= n) return 0;
  // Writes never grow the palette; entries past its end are ignored.
  UINT c = std::min(Count, n - Start);
  std::copy_n(Entries, c, Palette->entries.begin() + Start);
  return c;
}

UINT GetNearestPaletteIndex(HPALETTE Palette, COLORREF Color) {
  if (!Palette || Palette->entries.empty()) return CLR_INVALID;
  // COLORREF holds red in the low byte, then green, then blue.
  int r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
  UINT best = 0;
  long bestD = -1;
  for (size_t i = 0; i < Palette->entries.size(); ++i) {
    const PALETTEENTRY& e = Palette->entries[i];
    long dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    long d = dr * dr + dg * dg + db * db;
    // Distance is squared RGB difference. The strict comparison keeps the lowest index on ties,
    // and an exact match gives distance 0.
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = UINT(i);
    }
  }
  return best;
}

BOOL ResizePalette(HPALETTE Palette, UINT Entries) {
  if (!Palette || Entries == 0 || Entries > 256) return false;
  // Growing adds zeroed entries, and shrinking drops the entries at the end.
  Palette->entries.resize(Entries);
  return true;
}

UINT GetSystemPaletteEntries(DeviceContext* Dc, UINT Start, UINT Count, PALETTEENTRY* Entries) {
  std::vector<PALETTEENTRY> vga;
  const std::vector<PALETTEENTRY>* table = &SystemPalette();
  // A 4-bit screen reports a 16-colour table built from eight static colours, one grey and seven
  // more, in place of the 256-entry system palette.
  if (ScreenBits() == 4) {
    for (int i = 0; i < 8; ++i) vga.push_back(kStatic[i]);  // ... 7 silver
    vga.push_back(kStatic[12]);                             // 8 grey
    for (int i = 13; i < 20; ++i) vga.push_back(kStatic[i]);
    table = &vga;
  }
  UINT n = UINT(table->size());
  if (!Entries) return n;
  if (Start >= n) return 0;
  UINT c = std::min(Count, n - Start);
  std::copy_n(table->begin() + Start, c, Entries);
  return c;
}

HPALETTE DefaultPalette() {
  static HPALETTE p = [] {
    std::vector<PALETTEENTRY> e(kStatic, kStatic + 20);
    HPALETTE h = CreatePalette(e);
    // The default palette holds all 20 static colours and is marked stock, so DeleteObject refuses
    // it.
    h->MarkStock();
    return h;
  }();
  return p;
}

}  // namespace plat
