#pragma once
// Logical palettes and the simulated system palette of a palette screen. With the
// screen depth at 24 bits (default) palettes exist but realising them changes nothing;
// at 8 bits the system palette has the 20 static colours and RealizePalette loads the
// entries of the selected palette into its free slots.
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/GdiObject.h"

namespace plat {

struct DeviceContext;

struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[256];  // palNumEntries of them count
};

// Null for a null description, 0 entries or more than 256.
HPALETTE CreatePalette(const LOGPALETTE* Palette);
HPALETTE CreatePalette(const std::vector<PALETTEENTRY>& entries);
// Copies up to Count entries from Start; returns the number copied. With Entries null,
// returns the palette's entry count.
UINT GetPaletteEntries(HPALETTE Palette, UINT Start, UINT Count, PALETTEENTRY* Entries);
UINT SetPaletteEntries(HPALETTE Palette, UINT Start, UINT Count, const PALETTEENTRY* Entries);
// Index of the entry nearest to Color (squared RGB distance; ties to the lower index);
// CLR_INVALID for a null or empty palette.
constexpr UINT CLR_INVALID = 0xFFFFFFFFu;
UINT GetNearestPaletteIndex(HPALETTE Palette, COLORREF Color);
BOOL ResizePalette(HPALETTE Palette, UINT Entries);

// The 256-entry system palette of an 8-bit screen (20 static colours at 0..9 and
// 246..255); 16 VGA colours at 4 bits; on 24-bit screens the 20 static colours too.
UINT GetSystemPaletteEntries(DeviceContext* Dc, UINT Start, UINT Count, PALETTEENTRY* Entries);
// The default palette (the 20 static colours), a stock object.
HPALETTE DefaultPalette();

}  // namespace plat
