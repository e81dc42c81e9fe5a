#pragma once
// A shown form on the headless backend with the test driver, fresh for each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/ui/Ui.h"

namespace plat::testing {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<TTestDriver>();
    form = new TForm(nullptr);
    form->SetName("TestForm");
    form->SetBounds(10, 10, 200, 150);
    form->Show();
    driver->Pump();
  }
  void TearDown() override {
    delete form.get();
    driver->Pump();
    Application->OnException = nullptr;
    driver.reset();
  }
  template <class T>
  T* Add(TWinControl* parent, int l, int t, int w, int h, const std::string& name = "") {
    auto* c = new T(form.get());
    if (!name.empty()) c->SetName(name);
    c->SetBounds(l, t, w, h);
    c->SetParent(parent);
    return c;
  }
  // The colour of a pixel of the form's surface.
  uint32_t Pixel(int x, int y) { return form->Surface()->GetSurface()->PixelRGB(x, y); }

  std::unique_ptr<TTestDriver> driver;
  TWeakRef<TForm> form;
};

// 0x00RRGGBB of a TColor without system colours.
inline uint32_t Rgb(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace plat::testing
