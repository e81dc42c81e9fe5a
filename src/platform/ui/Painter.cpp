#include "platform/ui/Painter.h"

#include <cstring>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DcScope.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"

namespace plat {

namespace {

// A region handle freed at the end of the scope.
struct Rgn {
  HRGN h;
  explicit Rgn(HRGN r) : h(r) {}
  ~Rgn() { DeleteObject(h); }
  Rgn(const Rgn&) = delete;
  Rgn& operator=(const Rgn&) = delete;
};

TRect Offset(TRect r, TPoint p) {
  OffsetRect(r, p.x, p.y);
  return r;
}

// Client area of w in form co-ordinates, cut by every ancestor's client area.
TRect VisibleClient(const TControl* w) {
  TRect r = Offset(w->ClientRect(), w->FormOffset());
  for (const TWinControl* p = w->Parent(); p; p = p->Parent()) {
    TRect pr = Offset(p->ClientRect(), p->FormOffset()), out;
    if (!IntersectRect(out, r, pr)) return TRect{};
    r = out;
  }
  return r;
}

// Takes out of rgn the windows that lie above c: its later windowed siblings, and
// those of each ancestor. Only windows that reach into rgn take part, so a window
// among many siblings costs a rectangle test per sibling, not a region operation.
void ExcludeWindowsAbove(HRGN rgn, const TControl* c) {
  TRect box;
  if (GetRgnBox(rgn, &box) == NULLREGION) return;
  for (const TControl* cur = c; cur->Parent(); cur = cur->Parent()) {
    const TWinControl* p = cur->Parent();
    bool above = false;
    for (int i = 0; i < p->ControlCount(); ++i) {
      TControl* s = p->Controls(i);
      if (s == cur) {
        above = true;
        continue;
      }
      // A windowed control lies above every graphic sibling, and above earlier windows.
      bool covers = s->IsWindowed() && s->Visible() && (above || !cur->IsWindowed());
      if (!covers) continue;
      const TRect sb = Offset(s->BoundsRect(), p->FormOffset());
      TRect hit;
      if (!IntersectRect(hit, sb, box)) continue;
      Rgn sr(CreateRectRgnIndirect(sb));
      if (CombineRgn(rgn, rgn, sr.h, RGN_DIFF) == NULLREGION) return;
      GetRgnBox(rgn, &box);
    }
  }
}

void ExcludeChildWindows(HRGN rgn, const TWinControl* w) {
  TRect box;
  if (GetRgnBox(rgn, &box) == NULLREGION) return;
  for (int i = 0; i < w->ControlCount(); ++i) {
    TControl* c = w->Controls(i);
    if (!c->IsWindowed() || !c->Visible()) continue;
    const TRect cb = Offset(c->BoundsRect(), w->FormOffset());
    TRect hit;
    if (!IntersectRect(hit, cb, box)) continue;
    Rgn cr(CreateRectRgnIndirect(cb));
    if (CombineRgn(rgn, rgn, cr.h, RGN_DIFF) == NULLREGION) return;
    GetRgnBox(rgn, &box);
  }
}

void PaintWindowTree(TCustomForm* form, TWinControl* w, HDC dc, TRect& painted) {
  if (!w->Visible()) {
    w->ValidateArea();
    return;
  }
  if (w->HasInvalidArea()) {
    TPoint off = w->FormOffset();
    Rgn rgn(CreateRectRgn(0, 0, 0, 0));
    for (const TRect& r : w->InvalidArea()) {
      Rgn part(CreateRectRgnIndirect(Offset(r, off)));
      CombineRgn(rgn.h, rgn.h, part.h, RGN_OR);
    }
    w->ValidateArea();
    Rgn vis(CreateRectRgnIndirect(VisibleClient(w)));
    CombineRgn(rgn.h, rgn.h, vis.h, RGN_AND);
    ExcludeWindowsAbove(rgn.h, w);
    // The graphic children are drawn before the child windows are taken out, each
    // within the same clip; the window's own drawing also stays out of child windows.
    ExcludeChildWindows(rgn.h, w);
    TRect box;
    if (GetRgnBox(rgn.h, &box) != NULLREGION && !box.IsEmpty()) {
      ScopedSaveDC saved(dc);
      SelectClipRgn(dc, rgn.h);
      SetWindowOrgEx(dc, -off.x, -off.y, nullptr);
      {
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.Font().Assign(w->Font());
        canvas.Brush().SetColor(w->Color());
        canvas.SetHandle(nullptr);
        // WM_ERASEBKGND carries the context; its default fills unless the control is opaque.
        w->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        canvas.SetHandle(dc);
        w->PaintWindow(&canvas);
        canvas.SetHandle(nullptr);
      }
      TRect boxLocal = box;
      OffsetRect(boxLocal, -off.x, -off.y);
      for (int i = 0; i < w->ControlCount(); ++i) {
        TControl* c = w->Controls(i);
        if (c->IsWindowed() || !c->Visible()) continue;
        TRect hit;
        if (!IntersectRect(hit, c->BoundsRect(), boxLocal)) continue;
        ScopedSaveDC child(dc);
        SetWindowOrgEx(dc, -(off.x + c->Left()), -(off.y + c->Top()), nullptr);
        IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        {
          TCanvas canvas;
          canvas.SetHandle(dc);
          canvas.Font().Assign(c->Font());
          canvas.Brush().SetColor(c->Color());
          c->PaintOn(&canvas);
          canvas.SetHandle(nullptr);
        }
      }
      TRect u;
      if (painted.IsEmpty())
        painted = box;
      else if (UnionRect(u, painted, box))
        painted = u;
    }
  }
  for (int i = 0; i < w->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(w->Controls(i)))
      PaintWindowTree(form, child, dc, painted);
}

}  // namespace

TRect PaintForm(TCustomForm* form) {
  TRect painted{};
  HDC dc = form->SurfaceDC();
  if (!dc) return painted;
  PaintWindowTree(form, form, dc, painted);
  return painted;
}

void InvalidateExposed(TWinControl* w, const TRect& r) {
  // Outside the client area nothing of w or its children shows; a window
  // with many children parked out of sight then costs nothing here.
  TRect inside;
  if (!IntersectRect(inside, r, w->ClientRect())) return;
  w->InvalidateArea(r);
  for (int i = 0; i < w->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(w->Controls(i));
    if (!child || !child->Visible()) continue;
    TRect hit;
    if (!IntersectRect(hit, r, child->BoundsRect())) continue;
    OffsetRect(hit, -child->Left(), -child->Top());
    InvalidateExposed(child, hit);
  }
}

HRGN VisibleRegion(const TControl* c, bool clipChildren) {
  TRect r = Offset(c->ClientRect(), c->FormOffset());
  if (c->Parent()) {
    TRect pr = VisibleClient(c->Parent()), out;
    r = IntersectRect(out, r, pr) ? out : TRect{};
  }
  HRGN rgn = CreateRectRgnIndirect(r);
  ExcludeWindowsAbove(rgn, c);
  if (clipChildren)
    if (auto* w = dynamic_cast<const TWinControl*>(c)) ExcludeChildWindows(rgn, w);
  return rgn;
}

void ScrollControlArea(TWinControl* w, int dx, int dy, const TRect* area) {
  if (dx == 0 && dy == 0) return;
  TRect local = area ? *area : w->ClientRect(), tmp;
  if (!IntersectRect(tmp, local, w->ClientRect())) return;
  local = tmp;
  TCustomForm* form = GetParentForm(w);
  TPoint off = w->FormOffset();
  if (form && form->Surface() && form->Surface()->GetSurface()) {
    Surface* s = form->Surface()->GetSurface();
    TRect vis = VisibleClient(w), src = Offset(local, off), clip;
    TRect surfRect = Rect(0, 0, s->Width(), s->Height());
    if (IntersectRect(clip, src, vis) && IntersectRect(clip, clip, surfRect) && !s->Indexed()) {
      // Copy the rows of the area that stay inside it, in an order that never reads a
      // row already written.
      int w0 = clip.Width(), h0 = clip.Height();
      std::vector<uint32_t> buf(static_cast<size_t>(w0) * static_cast<size_t>(h0));
      for (int y = 0; y < h0; ++y)
        std::memcpy(&buf[static_cast<size_t>(y) * static_cast<size_t>(w0)],
                    s->Row32(clip.top + y) + clip.left, sizeof(uint32_t) * static_cast<size_t>(w0));
      for (int y = 0; y < h0; ++y) {
        int ty = clip.top + y + dy;
        if (ty < clip.top || ty >= clip.bottom) continue;
        for (int x = 0; x < w0; ++x) {
          int tx = clip.left + x + dx;
          if (tx < clip.left || tx >= clip.right) continue;
          s->Row32(ty)[tx] = buf[static_cast<size_t>(y) * static_cast<size_t>(w0) + static_cast<size_t>(x)];
        }
      }
      form->MarkDirty(clip);
    }
  }
  // What was waiting to be painted moves with the pixels.
  std::vector<TRect> moved;
  for (TRect r : w->InvalidArea()) {
    OffsetRect(r, dx, dy);
    TRect in;
    if (IntersectRect(in, r, local)) moved.push_back(in);
  }
  w->ValidateArea();
  for (const TRect& r : moved) w->InvalidateArea(r);
  if (!area) w->MoveChildrenBy(dx, dy);
  // The uncovered strips.
  if (dx > 0) InvalidateExposed(w, Rect(local.left, local.top, local.left + dx, local.bottom));
  if (dx < 0) InvalidateExposed(w, Rect(local.right + dx, local.top, local.right, local.bottom));
  if (dy > 0) InvalidateExposed(w, Rect(local.left, local.top, local.right, local.top + dy));
  if (dy < 0) InvalidateExposed(w, Rect(local.left, local.bottom + dy, local.right, local.bottom));
}

}  // namespace plat
