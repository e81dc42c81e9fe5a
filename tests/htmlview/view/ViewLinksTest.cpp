// The link under the mouse and following it: anchors, other documents,
// pictures, links that lead nowhere and links whose file cannot be shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MouseFixture.h"
#include "htmlview/images/GifTestWriter.h"
#include "installer/FileRights.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/FileRoutines.h"

namespace hv::test {
namespace {

// Builds a GIF of one frame in which every pixel holds the value 1, and returns its bytes as a
// string so that Write can store it as a file.
std::string GifFile(int width, int height) {
  gifw::Frame frame;
  frame.Width = width;
  frame.Height = height;
  // The pixel count is computed in size_t, so a large width times height is not multiplied in int.
  frame.Pixels.assign(size_t(width) * height, 1);
  const gifw::Bytes bytes = gifw::Builder(width, height, 1, {0, 0, 0, 255, 0, 0}).Image(frame).Finish();
  return std::string(bytes.begin(), bytes.end());
}

// Loads a page with one link that has a target, and collects every OnHotSpotCovered report in
// covered, in order.
class Hover : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    Load("<P>Vorne <A HREF=\"ziel.htm\" TARGET=\"rechts\">der lange Verweis</A> hinten<P>Zweiter Absatz");
    // Each report must come from the view itself; an empty source marks the mouse leaving a link,
    // as the last expectation of the first test shows.
    view->OnHotSpotCovered = [this](plat::TObject* sender, const std::string& src) {
      EXPECT_EQ(sender, view);
      covered.push_back(src);
    };
  }
  std::vector<std::string> covered;
};

// Reports come once per change of link, not once per mouse move.
TEST_F(Hover, TheLinkUnderTheMouseShowsTheHandAndIsReportedOnce) {
  Move(At("lange"));
  EXPECT_EQ(Panel()->Cursor(), crViewerLink);
  EXPECT_EQ(view->GetLinkUnderMouse(), "ziel.htm");
  EXPECT_EQ(view->HoverTarget(), "rechts");
  // Another place of the same link changes nothing.
  Move(At("Verweis"));
  EXPECT_EQ(covered, std::vector<std::string>{"ziel.htm"});
  Move(At("hinten"));
  // Off the link, the panel goes back to the view's own cursor rather than keeping the hand.
  EXPECT_EQ(Panel()->Cursor(), view->Cursor());
  EXPECT_EQ(view->GetLinkUnderMouse(), "");
  EXPECT_EQ(covered, (std::vector<std::string>{"ziel.htm", ""}));
}

TEST_F(Hover, OffTheTextTheCursorIsTheArrow) {
  // Far right of the last line's end, and below the document.
  const plat::TPoint end = At("Absatz");
  // The two points are right of the last line's end at its height, and near the bottom of the
  // panel below the document; each is reached from over plain text, not from the other point.
  for (const plat::TPoint p : {plat::Point(Panel()->Width() - 5, end.y), plat::Point(50, Panel()->Height() - 5)}) {
    Move(At("hinten"));
    Move(p);
    EXPECT_EQ(Panel()->Cursor(), plat::crArrow) << p.x << "," << p.y;
  }
  // Neither the points nor "hinten" lie on a link, so nothing is reported at all.
  EXPECT_TRUE(covered.empty());
}

// The start page holds links of many kinds, with sixty paragraphs of padding before the anchor
// "mitte" so that reaching it needs a scroll; loads counts documents loaded and errors collects
// the exceptions reported to the application.
class FollowLinks : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    // A history size above zero lets VisitedFiles record the pages that were followed.
    view->SetHistoryMaxCount(10);
    Write("andere.htm", "<TITLE>Andere</TITLE>" + Body(60) + "<P><A NAME=\"unten\">Unten</A>" + Body(60));
    Write("bild.gif", GifFile(30, 20));
    // The content is not a picture; ByTheExtension still expects it opened as an image, so the
    // kind is chosen by the extension.
    Write("foto.JPEG", "kein jpeg");
    Write("liesmich.txt", "nur Text");
    Write("lang.html5", "<P>Neu");
    shown = Load("<TITLE>Start</TITLE><P><A HREF=\"#mitte\">zur Mitte</A> <A HREF=\"andere.htm\">weiter</A> "
                 "<A HREF=\"andere.htm#unten\">tief</A> <A HREF=\"bild.gif\">Bild</A> "
                 "<A HREF=\"seite.htm#mitte\">hier</A> <A HREF=\"seite.htm\">selbst</A> "
                 "<A HREF=\"liesmich.txt\">Text</A> <A HREF=\"foto.JPEG\">Foto</A> "
                 "<A HREF=\"lang.html5\">Lang</A> <A HREF=\"mailto:a@b.de\">Post</A> "
                 "<A HREF=\"SEITE.HTM\">Gross</A> <A HREF=\"fehlt.htm\">fehlt</A>" +
                 Body(60) + "<P><A NAME=\"mitte\">Mitte</A>" + Body(60));
    // Only the start of processing is counted, so each load adds exactly one.
    view->OnProcessing = [this](plat::TObject*, bool on) { loads += on ? 1 : 0; };
    // Exceptions land in errors instead of reaching the user; TearDown removes the handler so it
    // never writes into a fixture that is gone.
    plat::Application->OnException = [this](plat::TObject*, const std::exception& e) { errors.push_back(e.what()); };
  }
  void TearDown() override {
    plat::Application->OnException = nullptr;
    MouseTest::TearDown();
  }
  // Looks up the anchor in NamedAnchors, where callers pass the name in upper case, and returns
  // the top of the section stored with it.
  int32_t AnchorTop(const std::string& name) {
    int index = -1;
    EXPECT_TRUE(view->NamedAnchors().Find(name, index)) << name;
    return static_cast<const TSectionBase*>(view->NamedAnchors().Objects(index))->TopY;
  }
  std::string shown;
  int loads = 0;
  std::vector<std::string> errors;
};

TEST_F(FollowLinks, AnAnchorOfTheDocumentScrollsWithoutLoading) {
  const int32_t mitte = AnchorTop("MITTE");
  Click(At("zur Mitte"));
  // An anchor near the end can lie below the last scroll position, so the expected position is
  // capped at MaxScroll.
  EXPECT_EQ(view->VScrollPosition(), std::min(mitte, MaxScroll()));
  EXPECT_GT(view->VScrollPosition(), 0);
  EXPECT_EQ(loads, 0);
  // The history holds two entries even though no load took place.
  EXPECT_EQ(view->VisitedFiles().Count(), 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FollowLinks, AnotherDocumentIsLoadedAndEntersTheHistory) {
  Click(At("weiter"));
  EXPECT_EQ(view->LoadedFileName(), "D:\\andere.htm");
  EXPECT_EQ(view->PageTitle(), "Andere");
  EXPECT_EQ(view->VScrollPosition(), 0);
  ASSERT_EQ(view->VisitedFiles().Count(), 2);
  // The newest page stands first and the page it was left from stands second.
  EXPECT_EQ(view->VisitedFiles().Strings(0), "D:\\andere.htm");
  EXPECT_EQ(view->VisitedFiles().Strings(1), shown);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FollowLinks, ADocumentWithAnAnchorOpensAtTheAnchor) {
  Click(At("tief"));
  EXPECT_EQ(view->LoadedFileName(), "D:\\andere.htm");
  EXPECT_EQ(view->VScrollPosition(), std::min(AnchorTop("UNTEN"), MaxScroll()));
  EXPECT_GT(view->VScrollPosition(), 0);
}

TEST_F(FollowLinks, APictureIsShownAsADocument) {
  Click(At("Bild"));
  EXPECT_EQ(view->LoadedFileName(), "D:\\bild.gif");
  EXPECT_EQ(view->LoadedKind(), TDocumentKind::Image);
  EXPECT_EQ(view->VisitedFiles().Count(), 2);
}

// A link to the loaded file with an anchor only scrolls; without an anchor it neither loads nor
// moves.
TEST_F(FollowLinks, TheSameFileJumpsToItsAnchorAndWithoutOneStays) {
  Click(At("hier"));
  EXPECT_EQ(loads, 0);
  const int32_t mitte = view->VScrollPosition();
  EXPECT_EQ(mitte, std::min(AnchorTop("MITTE"), MaxScroll()));
  view->SetVScrollPosition(0);
  // Pump serves pending messages, so the click lands on the view at its new position.
  driver->Pump();
  Click(At("selbst"));
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(view->VScrollPosition(), 0);
}

// A link and a file name given to the view cut a long anchor name at the
// same length, so both reach an anchor of that longest name.
TEST_F(FollowLinks, ALongAnchorNameIsCutAlikeInALinkAndInAFileName) {
  // The anchor name is 255 letters; the link adds four more, and because both the link and the
  // file name are cut alike, both reach this anchor.
  const std::string longest(255, 'x');
  Write("lang.htm", Body(60) + "<P><A NAME=\"" + longest + "\">Ziel</A>" + Body(60));
  Load("<P><A HREF=\"lang.htm#" + longest + "yyyy\">langer Name</A>" + Body(60));
  Click(At("langer Name"));
  ASSERT_EQ(view->LoadedFileName(), "D:\\lang.htm");
  // Anchor names are looked up in upper case, so the long name is upper-cased first.
  const int32_t target = std::min(AnchorTop(plat::AnsiUpperCase(longest)), MaxScroll());
  EXPECT_GT(target, 0);
  EXPECT_EQ(view->VScrollPosition(), target);
  view->SetVScrollPosition(0);
  view->LoadHtmlFile("D:\\lang.htm#" + longest + "yyyy");
  EXPECT_EQ(view->VScrollPosition(), target);
}

TEST_F(FollowLinks, ByTheExtension) {
  struct Case {
    std::string link, loaded;
    TDocumentKind kind;
  };
  // Only pages and pictures are opened; anything else stays where it is.
  const Case cases[] = {
      {"Text", shown, TDocumentKind::Html},
      {"Post", shown, TDocumentKind::Html},
      {"Foto", "D:\\foto.JPEG", TDocumentKind::Image},
      {"Lang", "D:\\lang.html5", TDocumentKind::Html},
  };
  // The start page is loaded again before each case, so every click is made from the same page.
  for (const Case& c : cases) {
    view->LoadHtmlFile(shown);
    driver->Pump();
    Click(At(c.link));
    EXPECT_EQ(view->LoadedFileName(), c.loaded) << c.link;
    EXPECT_EQ(view->LoadedKind(), c.kind) << c.link;
  }
  EXPECT_TRUE(errors.empty());
}

// A name that differs only in case is loaded again instead of being taken for the loaded file; the
// comparison upper-cases because the stored name may keep either case.
TEST_F(FollowLinks, ALinkThatDiffersOnlyInLetterCaseLoadsAgain) {
  Click(At("Gross"));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(plat::AnsiUpperCase(view->LoadedFileName()), "D:\\SEITE.HTM");
}

TEST_F(FollowLinks, AHandledHotSpotClickStopsTheViewsOwnNavigation) {
  std::vector<std::string> clicked;
  // Setting handled stops the view from following the link, and the document stays as it was.
  view->OnHotSpotClick = [&](plat::TObject*, const std::string& src, bool& handled) {
    clicked.push_back(src);
    handled = true;
  };
  Click(At("weiter"));
  EXPECT_EQ(clicked, std::vector<std::string>{"andere.htm"});
  EXPECT_EQ(view->LoadedFileName(), shown);
}

// The failing targets are a missing file, a folder named like a page, an unreadable file, a
// missing picture, an unreadable picture and a folder with an anchor; removing all permissions
// makes the two files unreadable.
TEST_F(FollowLinks, AFileThatCannotBeShownLeavesTheDocumentAndReportsIt) {
  std::filesystem::create_directories(folder / "ordner.htm");
  Write("gesperrt.htm", "<P>geheim");
  Write("gesperrt.gif", GifFile(10, 10));
  std::filesystem::permissions(folder / "gesperrt.htm", std::filesystem::perms::none);
  std::filesystem::permissions(folder / "gesperrt.gif", std::filesystem::perms::none);
  // The links stay in sight while the page is scrolled a little.
  const std::string page = Body(4) + "<P><A HREF=\"fehlt.htm\">eins</A> <A HREF=\"ordner.htm\">zwei</A> "
                           "<A HREF=\"gesperrt.htm\">drei</A> <A HREF=\"fehlt.gif\">vier</A> "
                           "<A HREF=\"gesperrt.gif\">fuenf</A> <A HREF=\"ordner.htm#x\">sechs</A>" + Body(40);
  struct Case {
    std::string link, message;
  };
  const Case cases[] = {
      {"eins", "Can't locate file: D:\\fehlt.htm"},  {"zwei", "Can't locate file: D:\\ordner.htm"},
      {"drei", "File access denied"},                {"vier", "Can't locate file: D:\\fehlt.gif"},
      {"fuenf", "File access denied"},               {"sechs", "Can't locate file: D:\\ordner.htm"},
  };
  installer_test::WithoutFileRights rights;
  shown = Load(page);
  // The section count shows afterwards that the document was not rebuilt by a failed load.
  const int sections = view->Document().Count();
  // A small scroll makes any reset to the top visible in the checks.
  view->SetVScrollPosition(30);
  driver->Pump();
  for (const Case& c : cases) {
    errors.clear();
    Click(At(c.link));
    EXPECT_EQ(errors, std::vector<std::string>{c.message}) << c.link;
    EXPECT_EQ(view->LoadedFileName(), shown) << c.link;
    EXPECT_EQ(view->Document().Count(), sections) << c.link;
    EXPECT_EQ(view->VScrollPosition(), 30) << c.link;
    // A failed load must leave the view neither busy nor auto-scrolling; the drag afterwards
    // confirms that the mouse is free again.
    EXPECT_FALSE(view->IsBusy()) << c.link;
    EXPECT_FALSE(view->AutoScrolling()) << c.link;
  }
  // The mouse is free again: a drag still selects.
  Drag(At("eins"), At("drei"));
  EXPECT_EQ(SelStart(), IndexOf("eins"));
  EXPECT_EQ(SelEnd(), IndexOf("drei"));
}

TEST_F(FollowLinks, RelativeLinksFollowTheBase) {
  std::filesystem::create_directories(folder / "unter");
  Write("unter/b.htm", "<TITLE>Unten</TITLE><P>b");
  Write("b.htm", "<TITLE>Oben</TITLE><P>b");
  struct Case {
    std::string base, loaded;
  };
  const Case cases[] = {
      {"", "D:\\b.htm"},
      {"<BASE HREF=\"D:\\unter\\\">", "D:\\unter\\b.htm"},
      {"<BASE HREF=\"file:///D|/unter/\">", "D:\\unter\\b.htm"},
      // Left as written: relative to the current folder.
      {"<BASE HREF=\"dospath\">", "D:\\unter\\b.htm"},
  };
  // The current folder is set so that a base that is not a path resolves against it, and gives the
  // same target as the explicit bases.
  plat::ChDir("D:\\unter");
  for (const Case& c : cases) {
    Load(c.base + "<P><A HREF=\"b.htm\">Verweis</A>");
    Click(At("Verweis"));
    EXPECT_EQ(plat::AnsiUpperCase(view->LoadedFileName()), plat::AnsiUpperCase(c.loaded)) << c.base;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(FollowLinks, AClickThatEndsASelectionFollowsNoLink) {
  // Dragging from letter 1 to letter 4 of "weiter" selects three characters; a mouse-up that ends
  // a selection does not follow the link under it.
  Drag(At("weiter", 1), At("weiter", 4));
  EXPECT_EQ(view->LoadedFileName(), shown);
  EXPECT_EQ(SelEnd() - SelStart(), 3);
  // A plain click on it afterwards does.
  Click(At("weiter"));
  EXPECT_EQ(view->LoadedFileName(), "D:\\andere.htm");
}

}  // namespace
}  // namespace hv::test
