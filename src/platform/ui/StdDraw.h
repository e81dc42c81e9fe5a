#pragma once
// Drawing shared by the standard controls, in the plain classic look.
#include <string>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Types.h"

namespace plat {

class TBitmap;

// The canvas's context with its pen, brush, font and text colours selected, for
// plain GDI calls such as DrawText.
HDC ReadyDC(TCanvas& c);
// A raised button face (sunken when pressed) filling r; r shrinks to the inside.
void DrawButtonFace(TCanvas& c, TRect& r, bool pressed, bool thickFrame);
// The sunken two-pixel frame of edits and lists; r shrinks to the inside.
void DrawSunkenFrame(TCanvas& c, TRect& r);
// The field of an edit, memo, list or combo box: the sunken frame when framed, then
// the inside filled with fill; r shrinks to the inside.
void DrawSunkenField(TCanvas& c, TRect& r, bool framed, TColor fill);
// The dotted focus rectangle.
void DrawFocusRect(TCanvas& c, const TRect& r);
// Text with "&" accelerators; disabled text is embossed in the classic way.
void DrawCaption(TCanvas& c, TRect r, const std::string& text, unsigned format, bool enabled);
// A bitmap with its bottom-left pixel as transparent colour (the glyph rule).
void DrawGlyph(TCanvas& c, int x, int y, TBitmap* glyph, int index, int count, bool enabled);
// A small arrow triangle pointing left (0), up (1), right (2) or down (3), centred in r.
void DrawArrow(TCanvas& c, const TRect& r, int direction, bool enabled);

}  // namespace plat

namespace plat {
class TFont;
// Width and line height of text in a font, measured off screen.
int MeasureText(const TFont* font, const std::string& text);
int FontLineHeight(const TFont* font);
}  // namespace plat
