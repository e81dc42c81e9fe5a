// The help window on a real document: the medium's Hilfe.htm, a folder without
// it, and documents with and without the contents anchor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "helpwindow/HelpForm.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Png.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SpeedButton.h"
#include "support/TestDriver.h"
#include "windowkit/WindowsFixture.h"

namespace help_test {

using windowkit_test::WindowsTest;

namespace {

namespace fs = std::filesystem;
using help::Form4;

class HelpDocument : public WindowsTest {
 protected:
  void SetUp() override {
    audio.Clear();
    driver_ = std::make_unique<plat::TTestDriver>();
  }
  void TearDown() override {
    delete Form4;
    Form4 = nullptr;
    driver_.reset();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
    WindowsTest::TearDown();
  }

  // The window on a host folder, shown.
  void Open(const fs::path& hostFolder) {
    const plat::PathResult folder = plat::WindowsPath(hostFolder.string());
    ASSERT_TRUE(folder) << hostFolder;
    plat::Application->CreateForm(Form4, plat::IncludeTrailingBackslash(folder.path));
    Form4->Show();
    driver_->Pump();
  }
  // A folder of the test's own, holding Hilfe.htm when a text is given.
  fs::path Folder(const std::string& document, const std::string& nameEnd = "") {
    folder_ = fs::temp_directory_path() / ("kelvaro_help_" + std::to_string(getpid()) + nameEnd);
    fs::create_directories(folder_);
    if (!document.empty()) std::ofstream(folder_ / "Hilfe.htm") << document;
    return folder_;
  }
  int32_t Position() const { return Form4->Hilfe->VScrollPosition(); }
  // The window as the user sees it, written to the build folder's screenshots
  // and read back from there.
  std::unique_ptr<plat::Surface> Screenshot(const std::string& name) {
    const fs::path dir = fs::path(KELVARO_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    const std::string file = (dir / (name + ".png")).string();
    EXPECT_TRUE(driver_->SavePng(Form4, file));
    return plat::LoadPng(file);
  }
  std::string Sounds() const {
    std::string out;
    for (const plat::RecordedSound& s : audio.Plays()) out += (out.empty() ? "" : " ") + s.source;
    return out;
  }

  std::unique_ptr<plat::TTestDriver> driver_;
  fs::path folder_;
};

// Dark pixels (text) within the document's part of the window.
int InkInView(const plat::Surface& shot, plat::TControl* view) {
  const plat::TPoint at = view->FormOffset();
  int ink = 0;
  for (int y = at.y; y < at.y + view->Height(); ++y)
    for (int x = at.x; x < at.x + view->Width(); ++x) {
      const uint32_t p = shot.PixelRGB(x, y);
      ink += (p >> 16) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x90;
    }
  return ink;
}

TEST_F(HelpDocument, TheMediumsHelpShowsAtTheTopAndAtItsContents) {
  Open(KELVARO_MEDIUM_DIR);
  ASSERT_GT(Form4->Hilfe->DocHeight(), Form4->Hilfe->GetPaintPanel()->Height()) << "Hilfe.htm is loaded";
  EXPECT_EQ(Position(), 0);
  auto top = Screenshot("Help-top");
  ASSERT_TRUE(top);
  const int area = Form4->Hilfe->Width() * Form4->Hilfe->Height();
  // The title picture takes part of the first screen.
  EXPECT_GT(InkInView(*top, Form4->Hilfe), area / 60) << "text shows, not a blank view";

  driver_->Click(Form4->SpeedButton6);
  const int32_t contents = Position();
  EXPECT_GT(contents, 0) << "the contents lie below the title";
  auto atContents = Screenshot("Help-contents");
  ASSERT_TRUE(atContents);
  EXPECT_GT(InkInView(*atContents, Form4->Hilfe), area / 50);
  int changed = 0;
  for (int y = 0; y < top->Height(); ++y)
    for (int x = 0; x < top->Width(); ++x) changed += top->PixelRGB(x, y) != atContents->PixelRGB(x, y);
  EXPECT_GT(changed, area / 20) << "the page moved";

  // Further down, the contents button comes back to the same place; the
  // page-top button goes to the start.
  Form4->Hilfe->SetVScrollPosition(Form4->Hilfe->DocHeight() / 2);
  driver_->Click(Form4->SpeedButton6);
  EXPECT_EQ(Position(), contents);
  driver_->Click(Form4->SpeedButton5);
  EXPECT_EQ(Position(), 0);
  EXPECT_EQ(Sounds(), "A_Click A_Click A_Click");
}

// The right mouse button on the document offers the same two moves.
TEST_F(HelpDocument, TheDocumentsMenuOffersPageTopAndContents) {
  Open(KELVARO_MEDIUM_DIR);
  driver_->Click(Form4->SpeedButton6);
  const int32_t contents = Position();
  Form4->Hilfe->SetVScrollPosition(0);

  plat::TControl* page = Form4->Hilfe->GetPaintPanel();
  driver_->ChooseNextMenuItem("Inhaltsangabe");
  driver_->Click(page, 100, 100, plat::mbRight);
  EXPECT_EQ(Position(), contents);
  driver_->ChooseNextMenuItem("Seitenanfang");
  driver_->Click(page, 100, 100, plat::mbRight);
  EXPECT_EQ(Position(), 0);
  ASSERT_EQ(driver_->ModalLog().size(), 2u);
  EXPECT_EQ(driver_->ModalLog()[0], "menu|Seitenanfang|Inhaltsangabe");
  EXPECT_EQ(Sounds(), "A_Click A_Click A_Click");
}

// The view takes no focus by itself; once the reader has used its scroll bar it
// holds the keyboard, the page keys move the document and Tab finds no other
// place in the window to go.
TEST_F(HelpDocument, AfterTheScrollBarTheKeysMoveTheDocument) {
  Open(KELVARO_MEDIUM_DIR);
  EXPECT_EQ(Form4->ActiveControl(), Form4->Hilfe) << "the page has the keyboard from the start";
  plat::TControl* bar = Form4->Hilfe->VScrollBar();
  driver_->Click(bar, bar->Width() / 2, bar->Height() - 30);
  const int32_t page = Position();
  EXPECT_GT(page, 0);
  ASSERT_EQ(Form4->ActiveControl(), Form4->Hilfe);
  driver_->Key(plat::VK_TAB);
  EXPECT_EQ(Form4->ActiveControl(), Form4->Hilfe);
  driver_->Key(plat::VK_END);
  EXPECT_EQ(Position(), Form4->Hilfe->DocHeight() - Form4->Hilfe->GetPaintPanel()->Height());
  driver_->Key(plat::VK_HOME);
  EXPECT_EQ(Position(), 0);
  driver_->Key(plat::VK_NEXT);
  EXPECT_EQ(Position(), page) << "a page down as the bar's own";
}

// Shown again, the window keeps the document and the place the reader left.
TEST_F(HelpDocument, ShownAgainTheWindowKeepsItsPlace) {
  Open(KELVARO_MEDIUM_DIR);
  Form4->Hide();
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    driver_->Click(Form4->SpeedButton6);
    driver_->Click(Form4->SB_Beenden);
  });
  Form4->ShowModal();
  const int32_t contents = Position();
  ASSERT_GT(contents, 0);
  int32_t shownAgain = -1;
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    shownAgain = Position();
    driver_->Click(Form4->SB_Beenden);
  });
  Form4->ShowModal();
  EXPECT_EQ(shownAgain, contents);
}

TEST_F(HelpDocument, WithoutTheDocumentTheViewStaysEmptyAndSilent) {
  Open(Folder(""));
  EXPECT_EQ(Form4->Hilfe->LoadedFileName(), "");
  driver_->Click(Form4->SpeedButton6);
  driver_->Click(Form4->SpeedButton5);
  EXPECT_EQ(Position(), 0);
  EXPECT_TRUE(driver_->ModalLog().empty()) << "no message";
  auto shot = Screenshot("Help-empty");
  ASSERT_TRUE(shot);
  EXPECT_EQ(InkInView(*shot, Form4->Hilfe->GetPaintPanel()), 0);
}

// The controls section's key table, as the window shows it: its body framed,
// the dark right edge of the frame down every visible row.
TEST_F(HelpDocument, TheKeyTableShowsWithItsFrame) {
  Open(KELVARO_MEDIUM_DIR);
  ASSERT_TRUE(Form4->Hilfe->JumpToAnchor("#Steuerung"));
  driver_->Pump();
  auto shot = Screenshot("Help-keys");
  ASSERT_TRUE(shot);
  const hv::TSectionList& doc = Form4->Hilfe->Document();
  const hv::ThtmlTable* keys = nullptr;
  for (int i = 0; i < doc.Count() && !keys; ++i)
    if (auto* t = dynamic_cast<const hv::ThtmlTable*>(doc.Items(i)); t && t->TopY > doc.ScrollTop) keys = t;
  ASSERT_NE(keys, nullptr);
  ASSERT_TRUE(keys->HasBorder);
  plat::TControl* panel = Form4->Hilfe->GetPaintPanel();
  const plat::TPoint at = panel->FormOffset();
  const int top = keys->TopY + (keys->CaptionOnTop ? keys->CaptionHeight : 0) - doc.ScrollTop;
  const int bottom = std::min(top + keys->BodyHeight, panel->Height());
  ASSERT_LT(top + 10, bottom) << "the table is in sight";
  const uint32_t shadow = plat::ColorToRGB(plat::clBtnShadow) & 0xFFFFFF;
  const int right = at.x + keys->DrawLeft + keys->BodyWidth - 1;
  for (int y = top + 2; y < bottom - 2; y += 3) EXPECT_EQ(shot->PixelRGB(right, at.y + y) & 0xFFFFFF, shadow) << y;
  EXPECT_NE(shot->PixelRGB(at.x + keys->DrawLeft, at.y + top + 5) & 0xFFFFFF, shadow) << "light left edge";
}

// A medium copied to a folder whose name holds "#": the help still opens,
// its contents button and its links work.
TEST_F(HelpDocument, OpensFromAFolderWhoseNameHoldsAHash) {
  std::string body;
  for (int i = 0; i < 60; ++i) body += "<P>Absatz " + std::to_string(i) + "</P>\n";
  const fs::path dir = Folder("<HTML><BODY><P><A HREF=\"Teil #2.htm#Ende\">Weiter</A>" + body +
                                  "<A NAME=\"Inhalt:\">Inhalt</A>" + body + "</BODY></HTML>",
                              " Spiele #2");
  std::ofstream(dir / "Teil #2.htm") << "<P>Zweiter Teil" + body + "<A NAME=\"Ende\">Ende</A>" + body;
  Open(dir);
  hv::THtmlView& view = *Form4->Hilfe;
  const plat::PathResult windowsFolder = plat::WindowsPath(dir.string());
  ASSERT_TRUE(windowsFolder);
  EXPECT_EQ(view.LoadedFileName(), plat::IncludeTrailingBackslash(windowsFolder.path) + "Hilfe.htm");
  ASSERT_GT(view.DocHeight(), 3 * view.GetPaintPanel()->Height()) << "Hilfe.htm is shown";
  auto shot = Screenshot("Help-hash-folder");
  ASSERT_TRUE(shot);
  EXPECT_GT(InkInView(*shot, view.GetPaintPanel()), 100) << "text shows, not an empty view";

  driver_->Click(Form4->SpeedButton6);
  EXPECT_GT(Position(), view.DocHeight() / 3) << "the contents button jumps";
  driver_->Click(Form4->SpeedButton5);
  ASSERT_EQ(Position(), 0);

  // The link on the first line leads to the other page, at its anchor.
  plat::TBitmap measure;
  measure.SetSize(1, 1);
  const int32_t index = view.Document().FindText(0, "Weiter", true);
  ASSERT_GE(index, 0);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(view.Document().IndexToPoint(measure.Canvas(), index, x, y));
  driver_->Advance(1000);
  driver_->Click(view.GetPaintPanel(), x + view.MarginWidth() + 2, y - view.Document().ScrollTop + 5);
  EXPECT_EQ(view.LoadedFileName(), plat::IncludeTrailingBackslash(windowsFolder.path) + "Teil #2.htm");
  EXPECT_GT(Position(), 0) << "at the anchor of the other page";
  EXPECT_TRUE(driver_->ModalLog().empty()) << "no message";
}

struct AnchorCase {
  const char* anchor;  // the name the document gives its contents, "" for none
  bool jumps;
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << '"' << c.anchor << '"'; }

class ContentsAnchor : public HelpDocument, public ::testing::WithParamInterface<AnchorCase> {};

// The contents button finds the anchor whatever its letter case, and leaves the
// place alone in a document that has none.
TEST_P(ContentsAnchor, TheContentsButtonJumpsOnlyToTheContents) {
  std::string body;
  for (int i = 0; i < 60; ++i) body += "<P>Absatz " + std::to_string(i) + "</P>\n";
  std::string anchor = *GetParam().anchor ? "<A NAME=\"" + std::string(GetParam().anchor) + "\">Inhalt</A>" : "";
  Open(Folder("<HTML><BODY>" + body + anchor + body + "</BODY></HTML>"));
  ASSERT_GT(Form4->Hilfe->DocHeight(), 3 * Form4->Hilfe->GetPaintPanel()->Height());
  Form4->Hilfe->SetVScrollPosition(40);
  driver_->Click(Form4->SpeedButton6);
  if (GetParam().jumps)
    EXPECT_GT(Position(), Form4->Hilfe->DocHeight() / 3);
  else
    EXPECT_EQ(Position(), 40);
}

INSTANTIATE_TEST_SUITE_P(Anchors, ContentsAnchor,
                         ::testing::Values(AnchorCase{"Inhalt:", true}, AnchorCase{"INHALT:", true},
                                           AnchorCase{"Inhalt", false}, AnchorCase{"", false}));

}  // namespace
}  // namespace help_test
