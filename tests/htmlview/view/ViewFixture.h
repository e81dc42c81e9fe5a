#pragma once
// A headless form holding one HTML view, and a folder of documents behind
// drive D: to load into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "htmlview/document/SectionList.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "htmlview/view/ViewerResources.h"
#include "platform/gfx/Bitmap.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScrollBar.h"
#include "support/Headless.h"

namespace hv::test {

class ViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plat::StartHeadlessApplication(); }

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("htmlview_view_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    previousDir = std::filesystem::current_path();
    plat::SetDriveMap("D=" + folder.string() + ";Z=/");
    InitializeViewerGlobals();
    form = new plat::TForm(plat::Application);
    form->SetBorderStyle(plat::bsNone);
    form->SetBounds(0, 0, kFormWidth, kFormHeight);
    view = new THtmlView(form);
    view->SetParent(form);
    view->SetBounds(0, 0, kFormWidth, kFormHeight);
    form->Show();
  }

  void TearDown() override {
    delete form;
    FinalizeViewerGlobals();
    // A test may make a folder of D: current, and with it the process's; the
    // drive map read anew takes its current folder from the process's, so
    // that goes back before the folder is removed.
    std::error_code ec;
    std::filesystem::current_path(previousDir, ec);
    plat::ResetDriveMap();
    std::filesystem::remove_all(folder);
  }

  // Writes a file into the folder; returns its name on drive D:.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
    return "D:\\" + name;
  }

  // A document of numbered paragraphs, with anchors at every tenth; left
  // open, so that more can follow.
  static std::string Paragraphs(int count, const std::string& anchorEvery = "") {
    return "<TITLE>Absaetze</TITLE>" + Body(count, anchorEvery);
  }
  static std::string Body(int count, const std::string& anchorEvery = "") {
    std::string html;
    for (int i = 0; i < count; ++i) {
      if (!anchorEvery.empty() && i % 10 == 0) html += "<A NAME=\"" + anchorEvery + std::to_string(i) + "\"></A>";
      html += "<P>Absatz " + std::to_string(i) + " mit etwas Text darin, der eine Zeile fuellt.";
    }
    return html;
  }

  int32_t PanelHeight() const { return view->GetPaintPanel()->Height(); }
  int32_t MaxScroll() const { return std::max(0, view->DocHeight() - PanelHeight()); }

  // Paints what is invalid and returns the form's pixels.
  plat::TBitmap& Painted() {
    form->PaintNow();
    return *form->Surface();
  }

  static constexpr int kFormWidth = 400, kFormHeight = 300;
  std::filesystem::path folder;
  std::filesystem::path previousDir;  // the process's folder before the test
  plat::TForm* form = nullptr;
  THtmlView* view = nullptr;
};

}  // namespace hv::test
