#pragma once
// Fonts and text on a device context: LOGFONT and CreateFontIndirect, the text-metric
// record, text extents, TextOut/ExtTextOut (clipped, opaque) and DrawText with its
// flags. Text is Windows-1252 bytes. Advances are whole pixels and add up: the width
// of a string equals the sum of the widths of its pieces and what is drawn.
#include <string>
#include <string_view>

#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Types.h"

namespace plat {

// Windows faces map to Liberation Serif, Sans and Mono; unknown faces to Liberation Sans.
HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic,
                 DWORD Underline, DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision,
                 DWORD ClipPrecision, DWORD Quality, DWORD PitchAndFamily, const char* FaceName);

struct TTextMetric {
  LONG tmHeight = 0;  // ascent + descent
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;  // tmHeight - em height
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;  // 0: the fonts are outline fonts
  LONG tmDigitizedAspectX = 96;
  LONG tmDigitizedAspectY = 96;
  BYTE tmFirstChar = 32;
  BYTE tmLastChar = 255;
  BYTE tmDefaultChar = 31;
  BYTE tmBreakChar = 32;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;  // TMPF_ bits (TMPF_FIXED_PITCH set means variable pitch)
  BYTE tmCharSet = ANSI_CHARSET;
};
using TEXTMETRIC = TTextMetric;

BOOL GetTextMetrics(HDC Dc, TTextMetric* Metrics);
BOOL GetTextExtentPoint32(HDC Dc, const char* Text, int Count, TSize* Size);
// How many characters fit into MaxExtent (Fit, when not null) and the cumulative
// extents of each (Dx, Count entries, when not null).
BOOL GetTextExtentExPoint(HDC Dc, const char* Text, int Count, int MaxExtent, int* Fit, int* Dx,
                          TSize* Size);
int GetTextFace(HDC Dc, int Count, char* Name);

constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
               TA_BOTTOM = 8, TA_BASELINE = 24;
UINT SetTextAlign(HDC Dc, UINT Align);
UINT GetTextAlign(HDC Dc);
int SetTextCharacterExtra(HDC Dc, int Extra);

constexpr UINT ETO_OPAQUE = 2, ETO_CLIPPED = 4;
// Opaque fills Rect with the background colour first; clipped limits the text to Rect.
// Dx, when given, holds the advance of each character. In OPAQUE background mode the
// text cell is filled with the background colour as well.
BOOL ExtTextOut(HDC Dc, int X, int Y, UINT Options, const TRect* Rect, const char* Text, UINT Count,
                const int* Dx);
BOOL TextOut(HDC Dc, int X, int Y, const char* Text, int Count);

constexpr UINT DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
               DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80,
               DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400,
               DT_NOPREFIX = 0x800, DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000,
               DT_END_ELLIPSIS = 0x8000, DT_HIDEPREFIX = 0x100000, DT_PREFIXONLY = 0x200000;
// Count -1: Text is terminated by a zero byte. Returns the height of the text; with
// DT_CALCRECT, Rect's right and bottom are set to the text's extent and nothing is drawn.
// "&x" underlines x, "&&" draws "&" (unless DT_NOPREFIX). Tabs expand to every eight
// average character widths (DT_TABSTOP: the high byte of Format gives the count).
int DrawText(HDC Dc, const char* Text, int Count, TRect* Rect, UINT Format);

// Windows-1252 byte to Unicode code point (undefined bytes map to themselves).
char32_t Cp1252ToUnicode(unsigned char c);

}  // namespace plat
