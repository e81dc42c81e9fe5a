// The scoped device-context helpers: each change is undone at the end of its
// scope, also when the drawing inside throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "GfxTestUtil.h"

using namespace plat;

namespace {

// Owned is declared before the scope guard in each case, so unwinding destroys the guard first and
// deselects the object before its owner deletes it.
struct GdiDeleter {
  void operator()(GdiObject* o) const { DeleteObject(o); }
};
using Owned = std::unique_ptr<GdiObject, GdiDeleter>;

// Handles become integers so that objects, colours and modes all compare through one
// std::uint64_t.
std::uint64_t Pointer(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// A new palette object, so its pointer differs from whatever palette the context already holds.
HPALETTE TwoColours() {
  std::vector<PALETTEENTRY> entries(2);
  entries[1] = PALETTEENTRY{255, 0, 0, 0};
  return CreatePalette(entries);
}

// What a case reads of the context, and what it does inside its scope before
// the drawing fails.
struct ScopeCase {
  const char* name;
  // Reads the one piece of context state that the case changes.
  std::uint64_t (*state)(HDC);
  // Applies the change, records the state it now sees in seen, then throws.
  void (*inside)(HDC, std::uint64_t& seen);
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.name; }

// Stands for drawing that fails midway, so the guards are undone only by stack unwinding.
[[noreturn]] void DrawingFails() { throw std::runtime_error("drawing failed"); }

const ScopeCase kCases[] = {
    {"Pen", [](HDC dc) { return Pointer(GetCurrentObject(dc, OBJ_CURRENT_PEN)); },
     [](HDC dc, std::uint64_t& seen) {
       Owned pen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
       ScopedSelectObject s(dc, pen.get());
       seen = Pointer(GetCurrentObject(dc, OBJ_CURRENT_PEN));
       DrawingFails();
     }},
    {"Brush", [](HDC dc) { return Pointer(GetCurrentObject(dc, OBJ_CURRENT_BRUSH)); },
     [](HDC dc, std::uint64_t& seen) {
       Owned brush(CreateSolidBrush(RGB(0, 255, 0)));
       ScopedSelectObject s(dc, brush.get());
       seen = Pointer(GetCurrentObject(dc, OBJ_CURRENT_BRUSH));
       DrawingFails();
     }},
    {"Font", [](HDC dc) { return Pointer(GetCurrentObject(dc, OBJ_CURRENT_FONT)); },
     [](HDC dc, std::uint64_t& seen) {
       Owned font(CreateFont(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
       ScopedSelectObject s(dc, font.get());
       seen = Pointer(GetCurrentObject(dc, OBJ_CURRENT_FONT));
       DrawingFails();
     }},
    {"Bitmap", [](HDC dc) { return Pointer(GetCurrentObject(dc, OBJ_CURRENT_BITMAP)); },
     [](HDC dc, std::uint64_t& seen) {
       Owned bitmap(CreateBitmap(3, 3, 1, 32, nullptr));
       ScopedSelectObject s(dc, bitmap.get());
       seen = Pointer(GetCurrentObject(dc, OBJ_CURRENT_BITMAP));
       DrawingFails();
     }},
    {"Palette", [](HDC dc) { return Pointer(GetCurrentObject(dc, OBJ_CURRENT_PAL)); },
     [](HDC dc, std::uint64_t& seen) {
       Owned palette(TwoColours());
       ScopedSelectPalette s(dc, static_cast<HPALETTE>(palette.get()));
       seen = Pointer(GetCurrentObject(dc, OBJ_CURRENT_PAL));
       DrawingFails();
     }},
    {"TextColor", [](HDC dc) -> std::uint64_t { return GetTextColor(dc); },
     [](HDC dc, std::uint64_t& seen) {
       ScopedTextColor s(dc, RGB(1, 2, 3));
       seen = GetTextColor(dc);
       DrawingFails();
     }},
    {"BkColor", [](HDC dc) -> std::uint64_t { return GetBkColor(dc); },
     [](HDC dc, std::uint64_t& seen) {
       ScopedBkColor s(dc, RGB(4, 5, 6));
       seen = GetBkColor(dc);
       DrawingFails();
     }},
    {"BkMode", [](HDC dc) -> std::uint64_t { return std::uint64_t(GetBkMode(dc)); },
     [](HDC dc, std::uint64_t& seen) {
       // Flips whichever mode is current, so the change shows whatever the default is.
       ScopedBkMode s(dc, GetBkMode(dc) == TRANSPARENT ? OPAQUE : TRANSPARENT);
       seen = std::uint64_t(GetBkMode(dc));
       DrawingFails();
     }},
    // A saved context brings back its clip and origin with everything else.
    {"SaveDC",
     [](HDC dc) {
       TRect clip;
       GetClipBox(dc, &clip);
       TPoint org;
       GetWindowOrgEx(dc, &org);
       // Packs four 16-bit fields into one value. The origin is masked so that -2 becomes 0xFFFE
       // and its sign bits do not spill into the clip fields.
       return std::uint64_t(clip.right) << 48 | std::uint64_t(clip.bottom) << 32 | std::uint64_t(org.x & 0xFFFF) << 16 |
              std::uint64_t(org.y & 0xFFFF);
     },
     [](HDC dc, std::uint64_t& seen) {
       ScopedSaveDC s(dc);
       // Both the 5 x 4 clip and the origin (-2, -1) differ from the fresh 20 x 10 target, so seen
       // must differ from before.
       IntersectClipRect(dc, 0, 0, 5, 4);
       SetWindowOrgEx(dc, -2, -1, nullptr);
       TRect clip;
       GetClipBox(dc, &clip);
       TPoint org;
       GetWindowOrgEx(dc, &org);
       seen = std::uint64_t(clip.right) << 48 | std::uint64_t(clip.bottom) << 32 | std::uint64_t(org.x & 0xFFFF) << 16 |
              std::uint64_t(org.y & 0xFFFF);
       DrawingFails();
     }},
};

class DcScope : public testing::TestWithParam<ScopeCase> {};

TEST_P(DcScope, ChangesForTheScopeAndRestoresWhenTheDrawingThrows) {
  const ScopeCase& c = GetParam();
  gfxtest::Target target(20, 10);
  const std::uint64_t before = c.state(target.dc);
  // seen starts equal to before, so a case that throws before recording fails the next check.
  std::uint64_t seen = before;
  EXPECT_THROW(c.inside(target.dc, seen), std::runtime_error);
  EXPECT_NE(seen, before) << "the change did not take";
  // After unwinding, the context must read exactly as it did before the case.
  EXPECT_EQ(c.state(target.dc), before);
}

TEST_P(DcScope, DoesNothingWithoutAContext) {
  std::uint64_t seen = 0;
  // The guards must take a null context without crashing; the only exception expected is
  // std::runtime_error.
  EXPECT_THROW(GetParam().inside(nullptr, seen), std::runtime_error);
}

// The test names are the case names, so each name has to be unique and made only of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, DcScope, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.name); });

TEST(DcScopeContexts, TheScreenContextLivesForTheScope) {
  HDC handle = nullptr;
  {
    ScopedScreenDC screen;
    handle = screen.Handle();
    // SaveDC returns nonzero on a live context and 0 on one that has been released.
    EXPECT_NE(SaveDC(handle), 0) << "a usable context inside the scope";
  }
  EXPECT_EQ(SaveDC(handle), 0) << "released at the end of the scope";
}

TEST(DcScopeContexts, AMemoryContextLivesForTheScope) {
  HDC handle = nullptr;
  {
    ScopedMemoryDC memory(nullptr);
    // memory converts to true only when the context was created.
    ASSERT_TRUE(memory);
    handle = memory.Handle();
    EXPECT_NE(SaveDC(handle), 0) << "a usable context inside the scope";
  }
  EXPECT_EQ(SaveDC(handle), 0) << "deleted at the end of the scope";
}

TEST(DcScopeNesting, InnerSaveIsUndoneFirst) {
  gfxtest::Target target(20, 10);
  const COLORREF outer = GetTextColor(target.dc);
  {
    ScopedSaveDC a(target.dc);
    SetTextColor(target.dc, RGB(10, 0, 0));
    {
      ScopedSaveDC b(target.dc);
      SetTextColor(target.dc, RGB(20, 0, 0));
    }
    // The inner guard restores only the state saved at its own start, which is the outer scope's
    // colour.
    EXPECT_EQ(GetTextColor(target.dc), RGB(10, 0, 0));
  }
  EXPECT_EQ(GetTextColor(target.dc), outer);
}

}  // namespace
