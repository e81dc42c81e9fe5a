// A scrolled view looks like a fresh one: after any sequence of scrolls (keys,
// wheel, both bars), jumps and clicks on a page of form controls, pictures and
// text wider and higher than the view, its pixels equal those of a second view
// made anew and painted once at the same position. And where a horizontal
// scroll left the objects of a line, the objects are, for the eye and for the
// mouse alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FormsPage.h"
#include "ViewFixture.h"
#include "htmlview/document/FormControlObj.h"
#include "htmlview/document/UrlTarget.h"
#include "htmlview/document/forms/InputControls.h"
#include "htmlview/document/forms/TextAreaControl.h"
#include "platform/gfx/Png.h"
#include "platform/ui/Messages.h"
#include "support/TestDriver.h"

namespace hv::test {
namespace {

class FreshPaint : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    driver = std::make_unique<plat::TTestDriver>();
    // Room for a second view beside the first.
    form->SetBounds(0, 0, 2 * kFormWidth + kGap, kFormHeight);
    Write("a.bmp", PatternBmp(40, 30));
    Write("b.bmp", PatternBmp(90, 70));
    page = Write("seite.htm", FormsPicturesAndText(5));
    view->SetViewImages(true);
    view->LoadHtmlFile(page);
    Painted();
  }
  void TearDown() override {
    driver.reset();
    ViewTest::TearDown();
  }

  // The form control holding the window that has the keyboard focus; null
  // when the focus is elsewhere.
  TFormControlObj* FocusedControl() const {
    const plat::TWinControl* active = form->ActiveControl();
    for (TFormControlObj* c : view->Document().AllFormControls)
      if (active && c->WindowControl() && c->WindowControl()->ContainsControl(active)) return c;
    return nullptr;
  }

  // A second view beside the first, showing File at the first one's
  // position, painted once.
  std::unique_ptr<THtmlView> FreshView(const std::string& File) {
    auto fresh = std::make_unique<THtmlView>(nullptr);
    fresh->SetParent(form);
    fresh->SetBounds(kFormWidth + kGap, 0, kFormWidth, kFormHeight);
    fresh->SetViewImages(true);
    fresh->LoadHtmlFile(File);
    fresh->SetVScrollPosition(view->VScrollPosition());
    fresh->HScrollBar()->SetPosition(view->HScrollBar()->Position());
    fresh->Invalidate();
    Settled();
    return fresh;
  }

  // Paints until nothing waits: a window that a paint places asks for its
  // own paint, which the loop of a real program serves on its next round.
  plat::Surface& Settled() {
    for (int i = 0; i < 3; ++i) form->PaintNow();
    return *form->Surface()->GetSurface();
  }

  // Pixels of the first view that differ from those of a new view painted at
  // its position. The frame, which shows the focus, and a focused control,
  // which shows its caret, are left out.
  int DifferencesFromFresh(const std::string& what) {
    const std::unique_ptr<plat::Surface> scrolled = Settled().Clone();
    plat::TRect skip{};
    if (TFormControlObj* c = FocusedControl()) {
      const plat::TPoint at = c->WindowControl()->FormOffset();
      skip = plat::Rect(at.x, at.y, at.x + c->WindowControl()->Width(), at.y + c->WindowControl()->Height());
    }
    std::unique_ptr<THtmlView> fresh = FreshView(page);
    const plat::Surface& both = Settled();
    int differing = 0;
    for (int y = 1; y < kFormHeight - 1; ++y)
      for (int x = 1; x < kFormWidth - 1; ++x) {
        if (x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom) continue;
        differing += scrolled->PixelRGB(x, y) != both.PixelRGB(kFormWidth + kGap + x, y);
      }
    if (differing > 0 && shots++ < 3) {
      // The scrolled view as it was, beside the fresh one.
      for (int y = 0; y < kFormHeight; ++y)
        for (int x = kFormWidth; x < 2 * kFormWidth + kGap; ++x) scrolled->SetRawPixel(x, y, both.RawPixel(x, y));
      const std::string dir = std::string(KELVARO_BINARY_DIR) + "/screenshots";
      std::filesystem::create_directories(dir);
      const std::string png = dir + "/fresh-paint-" + std::to_string(shots) + ".png";
      plat::SavePng(*scrolled, png);
      ADD_FAILURE() << differing << " pixels differ after " << what << "; see " << png
                    << " (left: scrolled, right: fresh)";
    }
    fresh.reset();
    Settled();
    return differing;
  }

  static constexpr int kGap = 20;
  std::unique_ptr<plat::TTestDriver> driver;
  std::string page;
  int shots = 0;
};

// One step a user or a program takes on the first view.
struct Step {
  const char* name;
  int amount;  // drawn per step: notches, a position, a key
};

TEST_F(FreshPaint, AnySequenceOfScrollsJumpsAndClicksLooksLikeAFreshPaint) {
  ASSERT_GT(view->DocHeight(), 4 * PanelHeight());
  ASSERT_TRUE(view->HScrollBar()->Visible());
  std::mt19937 random(41);
  auto below = [&](int n) { return int(random() % uint32_t(n)); };
  plat::TWinControl* panel = view->GetPaintPanel();
  // A point of the panel over the page itself, none of its controls.
  auto pagePoint = [&](int& x, int& y) {
    for (int tries = 0; tries < 50; ++tries) {
      x = 2 + below(panel->Width() - 4);
      y = 2 + below(panel->Height() - 4);
      bool free = true;
      for (int i = 0; i < panel->ControlCount(); ++i) {
        const plat::TControl* c = panel->Controls(i);
        free = free && !(c->Visible() && x >= c->Left() - 2 && x < c->Left() + c->Width() + 2 &&
                         y >= c->Top() - 2 && y < c->Top() + c->Height() + 2);
      }
      if (free) return true;
    }
    return false;
  };
  // The text fields and areas wholly in sight: clicking them only moves the focus.
  auto typingControls = [&] {
    std::vector<plat::TWinControl*> found;
    for (TFormControlObj* c : view->Document().AllFormControls) {
      plat::TWinControl* w = c->WindowControl();
      if (!w || w->Parent() != panel || !c->Placed) continue;
      if (!dynamic_cast<TEditFormControlObj*>(c) && !dynamic_cast<TTextAreaFormControlObj*>(c)) continue;
      if (w->Left() >= 0 && w->Top() >= 0 && w->Left() + w->Width() <= panel->Width() &&
          w->Top() + w->Height() <= panel->Height())
        found.push_back(w);
    }
    return found;
  };
  // A line or a page either way on a bar; the code sent.
  auto barStep = [&](plat::TScrollBar& bar, plat::UINT message) {
    const int codes[] = {plat::SB_LINEDOWN, plat::SB_LINEUP, plat::SB_PAGEDOWN, plat::SB_PAGEUP};
    const int code = codes[below(4)];
    bar.Perform(message, plat::WPARAM(code), 0);
    return std::to_string(code);
  };
  int failures = 0;
  for (int sequence = 0; sequence < 8 && failures == 0; ++sequence) {
    view->SetVScrollPosition(0);
    view->HScrollBar()->SetPosition(0);
    view->Invalidate();
    std::string done;
    for (int s = 0; s < 14 && failures == 0; ++s) {
      std::string step;
      switch (below(12)) {
        case 0: {
          const int keys[] = {plat::VK_NEXT, plat::VK_PRIOR, plat::VK_DOWN, plat::VK_UP, plat::VK_HOME, plat::VK_END};
          const int key = keys[below(6)];
          view->Perform(plat::WM_KEYDOWN, plat::WPARAM(key), 0);
          step = "key " + std::to_string(key);
          break;
        }
        case 1:
        case 2: {
          const int notches = below(7) - 3;
          view->Perform(plat::WM_MOUSEWHEEL, plat::WPARAM(uint16_t(int16_t(notches * plat::WHEEL_DELTA))) << 16, 0);
          step = "wheel " + std::to_string(notches);
          break;
        }
        case 3:
          step = "vertical bar " + barStep(*view->VScrollBar(), plat::CN_VSCROLL);
          break;
        case 4: {
          const int y = below(view->DocHeight());
          view->SetVScrollPosition(y);
          step = "position " + std::to_string(y);
          break;
        }
        case 5: {
          const std::string anchor = "teil" + std::to_string(below(5));
          view->JumpToAnchor(anchor);
          step = "jump " + anchor;
          break;
        }
        case 6:
        case 7: {
          const int key = below(2) ? plat::VK_RIGHT : plat::VK_LEFT;
          const int times = 1 + below(12);
          for (int t = 0; t < times; ++t) view->Perform(plat::WM_KEYDOWN, plat::WPARAM(key), 0);
          step = std::to_string(times) + " x key " + std::to_string(key);
          break;
        }
        case 8:
          step = "horizontal bar " + barStep(*view->HScrollBar(), plat::CN_HSCROLL);
          break;
        case 9:
        case 10: {
          const std::vector<plat::TWinControl*> controls = typingControls();
          if (controls.empty()) continue;
          plat::TWinControl* w = controls[size_t(below(int(controls.size())))];
          driver->Advance(1000);  // no double click
          driver->Click(w);
          step = "click on control " + w->Name();
          break;
        }
        default: {
          int x = 0, y = 0;
          if (!pagePoint(x, y)) continue;
          driver->Advance(1000);
          driver->Click(panel, x, y);
          step = "click on page " + std::to_string(x) + "," + std::to_string(y);
          break;
        }
      }
      done += (done.empty() ? "" : ", ") + step + " (at " + std::to_string(view->HScrollBar()->Position()) + "," +
              std::to_string(view->VScrollPosition()) + ")";
      failures += DifferencesFromFresh(done) > 0;
    }
  }
}


// What the mouse finds at a panel point: the link's address, or the name of
// the form control whose picture answers; empty for neither.
std::string LinkAt(THtmlView& View, int X, int Y) {
  std::unique_ptr<TUrlTarget> link;
  TFormControlObj* control = nullptr;
  if (!View.LinkAtPoint(X, Y, link, control)) return "";
  return control ? "control " + control->NameText : link->LinkUrl;
}

// The rectangle of a control's window on the panel; empty when it is not on
// the panel or lies outside it.
plat::TRect ShownAt(const TFormControlObj& Control) {
  const plat::TWinControl* w = Control.WindowControl();
  const plat::TWinControl* panel = w ? w->Parent() : nullptr;
  if (!panel || !w->Visible()) return {};
  plat::TRect r = plat::Rect(w->Left(), w->Top(), w->Left() + w->Width(), w->Top() + w->Height()), in{};
  return plat::IntersectRect(in, r, panel->ClientRect()) ? in : plat::TRect{};
}

TEST_F(FreshPaint, AfterAHorizontalScrollObjectsAreWhereTheyAreDrawn) {
  // A line wider than the view: text, a field, a linked picture and an image
  // input at its end, and a linked word after them.
  Write("k.bmp", PatternBmp(30, 20));
  const std::string wide = Write(
      "breit.htm", "<BODY BGCOLOR=#E0E8F0><FORM><PRE>" + Unbroken(24) + " <INPUT NAME=feld SIZE=8> "
                   "<A HREF=bild.htm><IMG SRC=k.bmp></A> <INPUT TYPE=image NAME=knopf SRC=k.bmp> "
                   "<A HREF=wort.htm>Wort</A> " + Unbroken(3) + "</PRE><P>Ende</FORM>");
  view->LoadHtmlFile(wide);
  Settled();
  plat::TScrollBar& bar = *view->HScrollBar();
  const int far = bar.Max() - view->GetPaintPanel()->Width();
  ASSERT_GT(far, 200);
  struct Case {
    const char* how;
    int from, to;
    int key;  // 0: the bar's position is set and the panel invalidated
  };
  const Case cases[] = {
      {"the far end back to the start", far, 0, 0},
      {"the start to the far end", 0, far, 0},
      {"half way left", far, far / 2, 0},
      {"the far end, a step left", far, far - 15, plat::VK_LEFT},
      {"a step right from the start", 0, 15, plat::VK_RIGHT},
      {"ten steps left from the far end", far, far - 150, plat::VK_LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    bar.SetPosition(c.from);
    view->GetPaintPanel()->Invalidate();
    Settled();
    if (c.key) {
      for (int p = c.from; p != c.to; p += c.key == plat::VK_LEFT ? -15 : 15)
        view->Perform(plat::WM_KEYDOWN, plat::WPARAM(c.key), 0);
    } else {
      bar.SetPosition(c.to);
      view->GetPaintPanel()->Invalidate();
    }
    Settled();
    ASSERT_EQ(bar.Position(), c.to);
    std::unique_ptr<THtmlView> fresh = FreshView(wide);
    for (const char* name : {"feld", "knopf"}) {
      const TFormControlObj* mine = nullptr;
      const TFormControlObj* theirs = nullptr;
      for (const TFormControlObj* o : view->Document().AllFormControls)
        if (o->NameText == name) mine = o;
      for (const TFormControlObj* o : fresh->Document().AllFormControls)
        if (o->NameText == name) theirs = o;
      ASSERT_TRUE(mine && theirs) << name;
      if (!mine->WindowControl()) continue;  // the image input is a picture
      const plat::TRect a = ShownAt(*mine), b = ShownAt(*theirs);
      EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
          << name << " shows at " << a.left << ".." << a.right << ", freshly at " << b.left << ".." << b.right;
    }
    // Along the wide line, the mouse finds what a fresh view finds.
    const plat::TWinControl& panel = *view->GetPaintPanel();
    for (int y = 4; y < 40; y += 4)
      for (int x = 0; x < panel.Width(); x += 3)
        ASSERT_EQ(LinkAt(*view, x, y), LinkAt(*fresh, x, y)) << "at " << x << "," << y;
  }
}

}  // namespace
}  // namespace hv::test
