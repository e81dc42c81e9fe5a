// Scoped changes of a device context. Each helper makes its change when it is
// built and undoes it when it goes out of scope, so a drawing step that throws
// halfway still leaves the context as it found it.
#pragma once

#include "platform/gfx/Dc.h"

namespace plat {

// The screen context, borrowed for the scope.
class ScopedScreenDC {
 public:
  ScopedScreenDC() : dc_(GetScreenDC()) {}
  ~ScopedScreenDC() { ReleaseScreenDC(dc_); }
  ScopedScreenDC(const ScopedScreenDC&) = delete;
  ScopedScreenDC& operator=(const ScopedScreenDC&) = delete;
  HDC Handle() const { return dc_; }

 private:
  HDC dc_;
};

// A memory context compatible with another (null: the screen), deleted at the
// end of the scope. Select into it through ScopedSelectObject declared after it.
class ScopedMemoryDC {
 public:
  explicit ScopedMemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  ~ScopedMemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  ScopedMemoryDC(const ScopedMemoryDC&) = delete;
  ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;
  HDC Handle() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_;
};

// SaveDC now, RestoreDC to that level at the end (nothing when the save failed).
class ScopedSaveDC {
 public:
  explicit ScopedSaveDC(HDC dc) : dc_(dc), level_(SaveDC(dc)) {}
  ~ScopedSaveDC() {
    if (level_) RestoreDC(dc_, level_);
  }
  ScopedSaveDC(const ScopedSaveDC&) = delete;
  ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;

 private:
  HDC dc_;
  int level_;
};

// A pen, brush, font or bitmap selected for the scope; the one it replaced comes
// back at the end. Regions are not selected this way (see SelectClipRgn).
class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelectObject() {
    if (previous_) SelectObject(dc_, previous_);
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;
  HGDIOBJ Previous() const { return previous_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A palette selected for the scope (in the foreground unless asked otherwise);
// the previous palette is selected back in the foreground at the end.
class ScopedSelectPalette {
 public:
  ScopedSelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground = false)
      : dc_(dc), previous_(SelectPalette(dc, palette, forceBackground)) {}
  ~ScopedSelectPalette() {
    if (previous_) SelectPalette(dc_, previous_, false);
  }
  ScopedSelectPalette(const ScopedSelectPalette&) = delete;
  ScopedSelectPalette& operator=(const ScopedSelectPalette&) = delete;
  HPALETTE Previous() const { return previous_; }

 private:
  HDC dc_;
  HPALETTE previous_;
};

// One value of the context (a colour, a mode) set for the scope through its
// setter, which returns the value it replaced; that value is set back at the end.
template <class Value, Value (*Set)(HDC, Value)>
class ScopedDcValue {
 public:
  ScopedDcValue(HDC dc, Value value) : dc_(dc), previous_(Set(dc, value)) {}
  ~ScopedDcValue() { Set(dc_, previous_); }
  ScopedDcValue(const ScopedDcValue&) = delete;
  ScopedDcValue& operator=(const ScopedDcValue&) = delete;
  Value Previous() const { return previous_; }

 private:
  HDC dc_;
  Value previous_;
};

using ScopedTextColor = ScopedDcValue<COLORREF, SetTextColor>;
using ScopedBkColor = ScopedDcValue<COLORREF, SetBkColor>;
using ScopedBkMode = ScopedDcValue<int, SetBkMode>;

}  // namespace plat
