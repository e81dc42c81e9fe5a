#pragma once
// A document whose form controls live on a panel of a headless form, with
// a bitmap to lay it out and draw it on.
#include <gtest/gtest.h>

#include <memory>

#include "htmlview/document/DocumentTestSupport.h"
#include "htmlview/document/SectionList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"
#include "support/TestDriver.h"

namespace hv::test {

class PanelDocumentTest : public ::testing::Test {
 protected:
  // A shown form of Width x Height whose panel covers its top PanelHeight
  // pixels, and a surface of SurfaceWidth x SurfaceHeight.
  void ShowPanel(int Width, int Height, int PanelHeight, int SurfaceWidth, int SurfaceHeight) {
    driver = std::make_unique<plat::TTestDriver>();
    form = std::make_unique<plat::TForm>(nullptr);
    form->SetBounds(0, 0, Width, Height);
    panel = new plat::TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, Width, PanelHeight);
    host.panel = panel;
    form->Show();
    driver->Pump();
    surface.SetSize(SurfaceWidth, SurfaceHeight);
    surface.SetPixelFormat(plat::pf24bit);
  }
  void TearDown() override {
    doc.reset();
    form.reset();
    if (driver) driver->Pump();
    driver.reset();
  }

  std::unique_ptr<plat::TTestDriver> driver;
  std::unique_ptr<plat::TForm> form;
  plat::TPanel* panel = nullptr;  // the form owns it
  plat::TBitmap surface;
  TRecordingHost host;
  std::unique_ptr<TSectionList> doc = std::make_unique<TSectionList>(&host);
};

}  // namespace hv::test
