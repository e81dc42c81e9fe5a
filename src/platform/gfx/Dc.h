#pragma once
// Device contexts and the GDI functions over them: state (pen, brush, font, text and
// background colour, background mode, text alignment, ROP2, window origin, clip region,
// stretch mode, palette), lines and shapes, raster operations (BitBlt, StretchBlt,
// PatBlt) with the mono/colour conversion rules, pixels, clipping and device caps.
//
// Co-ordinates are logical: device = logical - window origin + viewport origin.
// Right and bottom edges are exclusive; LineTo leaves out its end point.
// Raster rules: a monochrome source drawn on colour turns 0 bits into the text colour
// and 1 bits into the background colour of the target context; a colour source drawn
// on monochrome turns pixels equal to the source context's background colour into 1
// (white) and all others into 0.
#include <cstdint>

#include "platform/gfx/Color.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Types.h"

namespace plat {

struct DeviceContext;  // implementation detail
using HDC = DeviceContext*;
class Surface;

// --- creating and releasing contexts and bitmaps ---
// A memory context; it starts with a 1 x 1 monochrome bitmap selected. Dc may be null
// (compatible with the screen).
HDC CreateCompatibleDC(HDC Dc);
BOOL DeleteDC(HDC Dc);
// The screen context (a display context of the screen depth); release with ReleaseScreenDC.
HDC GetScreenDC();
void ReleaseScreenDC(HDC Dc);
// A display context that draws into Target (for example a window's back buffer):
// compatible bitmaps made from it have the screen depth. Delete with DeleteDC;
// Target is not owned.
HDC CreateDisplayDC(HBITMAP Target);
// A bitmap like the one selected into Dc: the screen depth for display contexts,
// the selected bitmap's depth for memory ones (so monochrome on a fresh memory
// context). A zero width or height gives a 1 x 1 monochrome bitmap. Null when too large.
HBITMAP CreateCompatibleBitmap(HDC Dc, int Width, int Height);
// A bitmap of the screen's format (or a monochrome one) whose pixels are left
// uncleared, for a caller that writes every pixel before the bitmap is used.
HBITMAP CreateUnclearedBitmap(int Width, int Height, bool Monochrome);
// The same of BitsPerPixel (1, 4, 8 with the standard colour table; 16, 24, 32),
// made as a DIB. Null when too large or of no such depth.
HBITMAP CreateUnclearedDib(int Width, int Height, int BitsPerPixel);
// Bits (packed rows, each padded to 16 bits, top row first) may be null.
HBITMAP CreateBitmap(int Width, int Height, UINT Planes, UINT BitsPerPixel, const void* Bits);
HGDIOBJ SelectObject(HDC Dc, HGDIOBJ Object);  // returns the previous object; regions: see SelectClipRgn
constexpr UINT OBJ_CURRENT_PEN = 1, OBJ_CURRENT_BRUSH = 2, OBJ_CURRENT_FONT = 3, OBJ_CURRENT_BITMAP = 4,
               OBJ_CURRENT_PAL = 5;
HGDIOBJ GetCurrentObject(HDC Dc, UINT Kind);
int SaveDC(HDC Dc);
BOOL RestoreDC(HDC Dc, int Saved);  // negative: relative to the latest save

// The bitmap and surface a context draws into (for the windowing layer and tests).
Surface* GetDCSurface(HDC Dc);

// --- device capabilities ---
constexpr int HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24, LOGPIXELSX = 88,
              LOGPIXELSY = 90, SIZEPALETTE = 104, NUMRESERVED = 106, COLORRES = 108, RASTERCAPS = 38,
              TECHNOLOGY = 2;
constexpr int RC_PALETTE = 0x100, RC_BITBLT = 1, RC_STRETCHBLT = 0x800, RC_DI_BITMAP = 0x80,
              RC_STRETCHDIB = 0x2000;
constexpr int DT_RASDISPLAY = 1;
int GetDeviceCaps(HDC Dc, int Index);

// --- state ---
COLORREF SetTextColor(HDC Dc, COLORREF Color);
COLORREF GetTextColor(HDC Dc);
COLORREF SetBkColor(HDC Dc, COLORREF Color);
COLORREF GetBkColor(HDC Dc);
constexpr int TRANSPARENT = 1, OPAQUE = 2;
int SetBkMode(HDC Dc, int Mode);
int GetBkMode(HDC Dc);
constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5,
              R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
              R2_MERGENOTPEN = 12, R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;
int SetROP2(HDC Dc, int Rop2);
int GetROP2(HDC Dc);
constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = 1, STRETCH_ORSCANS = 2, STRETCH_DELETESCANS = 3, STRETCH_HALFTONE = 4;
int SetStretchBltMode(HDC Dc, int Mode);
int GetStretchBltMode(HDC Dc);
int SetPolyFillMode(HDC Dc, int Mode);  // ALTERNATE (default) or WINDING
int GetPolyFillMode(HDC Dc);
BOOL SetWindowOrgEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL GetWindowOrgEx(HDC Dc, TPoint* Org);
BOOL OffsetWindowOrgEx(HDC Dc, int Dx, int Dy, TPoint* Old);
BOOL SetViewportOrgEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL GetViewportOrgEx(HDC Dc, TPoint* Org);
BOOL SetBrushOrgEx(HDC Dc, int X, int Y, TPoint* Old);  // device co-ordinates
BOOL LPtoDP(HDC Dc, TPoint* Points, int Count);
BOOL DPtoLP(HDC Dc, TPoint* Points, int Count);

// --- palettes on a context ---
HPALETTE SelectPalette(HDC Dc, HPALETTE Palette, BOOL ForceBackground);
// Loads the selected palette into the system palette of an 8-bit screen; returns the
// number of entries mapped (0 on direct-colour screens and for memory contexts).
UINT RealizePalette(HDC Dc);

// --- lines and shapes (pen outlines, brush interiors) ---
BOOL MoveToEx(HDC Dc, int X, int Y, TPoint* Old);
BOOL GetCurrentPositionEx(HDC Dc, TPoint* Pos);
BOOL LineTo(HDC Dc, int X, int Y);
BOOL Polyline(HDC Dc, const TPoint* Points, int Count);
BOOL Polygon(HDC Dc, const TPoint* Points, int Count);
BOOL Rectangle(HDC Dc, int Left, int Top, int Right, int Bottom);
BOOL Ellipse(HDC Dc, int Left, int Top, int Right, int Bottom);
BOOL RoundRect(HDC Dc, int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight);
int FillRect(HDC Dc, const TRect* R, HBRUSH Brush);  // no pen; empty or inverted: nothing
int FrameRect(HDC Dc, const TRect* R, HBRUSH Brush);  // one-pixel frame in the brush
BOOL InvertRect(HDC Dc, const TRect* R);
BOOL FillRgn(HDC Dc, HRGN Rgn, HBRUSH Brush);
BOOL PaintRgn(HDC Dc, HRGN Rgn);  // with the selected brush
BOOL FrameRgn(HDC Dc, HRGN Rgn, HBRUSH Brush, int Width, int Height);
COLORREF SetPixel(HDC Dc, int X, int Y, COLORREF Color);  // returns the colour set
COLORREF GetPixel(HDC Dc, int X, int Y);  // CLR_INVALID outside the surface or clip

// --- raster operations ---
// Ternary raster codes (the operation index in bits 16..23).
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226,
                PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
                DSna = 0x00220326, DSPDxax = 0x00E20746;
BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, DWORD Rop);
// Negative extents mirror. Shrinking follows the stretch mode of Dest.
BOOL StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc,
                int WidthSrc, int HeightSrc, DWORD Rop);
BOOL PatBlt(HDC Dest, int X, int Y, int Width, int Height, DWORD Rop);

// --- clipping (regions in device co-ordinates, rectangles in logical ones) ---
int SelectClipRgn(HDC Dc, HRGN Rgn);  // copies Rgn; null removes the clip
int ExtSelectClipRgn(HDC Dc, HRGN Rgn, int Mode);
int IntersectClipRect(HDC Dc, int Left, int Top, int Right, int Bottom);
int ExcludeClipRect(HDC Dc, int Left, int Top, int Right, int Bottom);
int GetClipBox(HDC Dc, TRect* R);  // logical; the surface when there is no clip
int GetClipRgn(HDC Dc, HRGN Rgn);  // 1 with a clip region, 0 without, -1 on error
BOOL PtVisible(HDC Dc, int X, int Y);
BOOL RectVisible(HDC Dc, const TRect* R);

}  // namespace plat
