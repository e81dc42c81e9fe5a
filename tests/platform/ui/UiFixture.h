#pragma once
// A shown form on the headless backend with the test driver, fresh for each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Resources.h"
#include "platform/ui/Ui.h"
#include "support/TestDriver.h"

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

// A 2 x 2 one-bit cursor: black, white, transparent, inverted; hot spot (1, 0).
inline std::vector<uint8_t> TinyCursor() {
  std::vector<uint8_t> d = {0, 0, 2, 0, 1, 0,                      // directory: cursor, 1 image
                            2, 2, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0};
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    d.push_back(static_cast<uint8_t>(v));
    d.push_back(static_cast<uint8_t>(v >> 8));
  };
  size_t start = d.size();
  put32(40); put32(2); put32(4); put16(1); put16(1);
  for (int i = 0; i < 6; ++i) put32(0);
  put32(0x000000); put32(0xFFFFFF);                      // colour table
  // XOR rows, bottom row first: each row is colour 0 then colour 1.
  d.push_back(0x40); d.push_back(0); d.push_back(0); d.push_back(0);  // bottom row: bit1 set
  d.push_back(0x40); d.push_back(0); d.push_back(0); d.push_back(0);  // top row: bit1 set
  // AND rows bottom-up: bottom row = 1,1 (transparent, inverted); top row = 0,0
  d.push_back(0xC0); d.push_back(0); d.push_back(0); d.push_back(0);
  d.push_back(0x00); d.push_back(0); d.push_back(0); d.push_back(0);
  uint32_t size = static_cast<uint32_t>(d.size() - start);
  for (int i = 0; i < 4; ++i) d[14 + i] = static_cast<uint8_t>(size >> (8 * i));
  return d;
}

}  // namespace plat::testing
