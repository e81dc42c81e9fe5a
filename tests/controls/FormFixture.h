#pragma once
// A borderless headless form to place controls on, paint and read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "support/Headless.h"

namespace ctl::test {

class FormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plat::StartHeadlessApplication(); }

  void SetUp() override {
    form = new plat::TForm(plat::Application);
    form->SetBorderStyle(plat::bsNone);
    form->SetBounds(100, 100, 240, 160);
    form->SetColor(0x202020);
    form->Show();
  }

  void TearDown() override { delete form; }

  // Paints what is invalid and reads a pixel of the form's surface.
  plat::TColor At(int x, int y) {
    form->PaintNow();
    return form->Surface()->Canvas().Pixels(x, y);
  }

  plat::TForm* form = nullptr;
};

}  // namespace ctl::test
