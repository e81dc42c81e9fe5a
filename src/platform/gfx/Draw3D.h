#pragma once
// Raised and sunken frames in the classic system colours, for device contexts
// (DrawEdge) and for canvases (Frame3D).
#include "platform/gfx/Color.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/Types.h"

namespace plat {

class TCanvas;

constexpr UINT BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4, BDR_SUNKENINNER = 8,
               BDR_OUTER = 3, BDR_INNER = 12, BDR_RAISED = 5, BDR_SUNKEN = 10;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
               EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
               EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
               EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 1, BF_TOP = 2, BF_RIGHT = 4, BF_BOTTOM = 8, BF_TOPLEFT = 3, BF_BOTTOMRIGHT = 12,
               BF_RECT = 15, BF_MIDDLE = 0x800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000, BF_FLAT = 0x4000,
               BF_MONO = 0x8000;
// Draws the edges inside Rect; with BF_ADJUST Rect shrinks to what is left inside.
BOOL DrawEdge(HDC Dc, TRect* Rect, UINT Edge, UINT Flags);

// Width rings: top and left in TopColor, bottom and right in BottomColor (the
// top-right and bottom-left corner pixels take the bottom colour); Rect shrinks by
// Width on every side.
void Frame3D(TCanvas& Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

}  // namespace plat
