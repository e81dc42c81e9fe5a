#pragma once
// The paint cycle of a form: each invalid window, parent first, is erased (unless
// opaque) and painted, then its graphic children in z-order, each clipped to its
// bounds, to the invalid area and to the windows that lie above it.
#include "platform/gfx/Dc.h"
#include "platform/gfx/Types.h"

namespace plat {

class TControl;
class TWinControl;
class TCustomForm;

// Paints every invalid window of the form on its surface; returns the area painted
// (form co-ordinates, empty when nothing was invalid).
TRect PaintForm(TCustomForm* form);
// Invalidates r (client co-ordinates of w) in w and every windowed control below it
// that r uncovers, as when a window above them moves away.
void InvalidateExposed(TWinControl* w, const TRect& r);
// Moves the pixels of w's client area (or of *area) by (dx, dy), moves the children
// when area is null, and invalidates the strip uncovered.
void ScrollControlArea(TWinControl* w, int dx, int dy, const TRect* area);
// The part of c's area that shows on its form (form co-ordinates), less the windows
// above it; used to clip drawing outside the paint cycle. Returns a new region.
HRGN VisibleRegion(const TControl* c, bool clipChildren);

}  // namespace plat
