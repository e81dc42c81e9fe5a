#pragma once
// The screen the view benchmarks draw on: the application started headless,
// and a borderless 1024 x 768 form that one HTML view fills.
#include <cstdlib>

#include "htmlview/view/HtmlView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

namespace bench {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

// Before anything makes a window: no display is needed, and none is opened.
inline void StartHeadless() {
  setenv("KELVARO_HEADLESS", "1", 1);
  plat::Application->Initialize();
}

// The form is shown and painted once, so that what a benchmark measures
// starts from a screen that is already up.
struct TScreen {
  TScreen() {
    form = new plat::TForm(plat::Application);
    form->SetBorderStyle(plat::bsNone);
    form->SetBounds(0, 0, kScreenWidth, kScreenHeight);
    view = new hv::THtmlView(form);
    view->SetParent(form);
    view->SetBounds(0, 0, kScreenWidth, kScreenHeight);
    form->Show();
    form->PaintNow();
  }
  ~TScreen() { delete form; }
  TScreen(const TScreen&) = delete;
  TScreen& operator=(const TScreen&) = delete;
  plat::TForm* form;  // owns the view
  hv::THtmlView* view;
};

}  // namespace bench
