// Loading documents into the view, failed loads, named anchors, META
// refresh and the history.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "htmlview/parser/HtmlParser.h"
#include "installer/FileRights.h"
#include "platform/sys/Exceptions.h"

namespace hv::test {
namespace {

using LoadHtml = ViewTest;

// Sixty paragraphs make the document taller than the panel, so the vertical bar must show; the
// title and the six named anchors come from the text that Paragraphs writes with "P". After the
// load, no busy or layout flag may be left set.
TEST_F(LoadHtml, ShowsTheDocumentLaidOutForTheViewsWidth) {
  const std::string name = Write("seite.htm", Paragraphs(60, "P"));
  view->LoadHtmlFile(name);
  EXPECT_EQ(view->LoadedFileName(), name);
  EXPECT_EQ(view->LoadedKind(), TDocumentKind::Html);
  EXPECT_EQ(view->PageTitle(), "Absaetze");
  EXPECT_EQ(view->NamedAnchors().Count(), 6);
  EXPECT_GT(view->Document().Count(), 0);
  EXPECT_GT(view->DocHeight(), PanelHeight());
  EXPECT_TRUE(view->VScrollBar()->Visible());
  EXPECT_FALSE(view->IsBusy());
  EXPECT_FALSE(view->InLayout());
}

// The shown document is scrolled to 100 and its section count noted, so that each failing case can
// prove a failed load changed neither the document, its name nor its place, and cleared the busy
// flag.
TEST_F(LoadHtml, AFailedLoadLeavesTheDocumentOnShow) {
  const std::string shown = Write("seite.htm", Paragraphs(60, "P"));
  // A folder named like an HTML file must fail the same way as a missing file.
  std::filesystem::create_directories(folder / "ordner.htm");
  // This folder really exists, so a missing file inside it must be reported by its full path and
  // not cut off at the "#".
  std::filesystem::create_directories(folder / "Spiele #2");
  view->LoadHtmlFile(shown);
  view->SetVScrollPosition(100);
  const int sections = view->Document().Count();
  struct Case {
    std::string name, message;
  };
  // A "#" with text after the file name is taken as an anchor and left out of the message, while a
  // "#" in a folder name stays in it. The bare "#Inhalt:" names no file, so its message ends after
  // "file: ".
  const Case cases[] = {
      {"D:\\fehlt.htm", "Can't locate file: D:\\fehlt.htm"},
      {"D:\\ordner.htm", "Can't locate file: D:\\ordner.htm"},
      {"#Inhalt:", "Can't locate file: "},
      {"D:\\fehlt.htm#Inhalt:", "Can't locate file: D:\\fehlt.htm"},
      // In a folder whose name holds "#", the file is the one reported missing.
      {"D:\\Spiele #2\\fehlt.htm", "Can't locate file: D:\\Spiele #2\\fehlt.htm"},
      {"D:\\Spiele #2\\fehlt.htm#Inhalt:", "Can't locate file: D:\\Spiele #2\\fehlt.htm"},
      {"D:\\Spiele #9\\seite.htm", "Can't locate file: D:\\Spiele #9\\seite.htm"},
  };
  for (const Case& c : cases) {
    try {
      view->LoadHtmlFile(c.name);
      // Reaching this line means no exception came, which counts as a failure for every case here.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const plat::EInOutError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // These checks stand outside the try block, so they run whether or not the expected exception
    // came.
    EXPECT_EQ(view->LoadedFileName(), shown) << c.name;
    EXPECT_EQ(view->Document().Count(), sections) << c.name;
    EXPECT_EQ(view->VScrollPosition(), 100) << c.name;
    EXPECT_FALSE(view->IsBusy()) << c.name;
  }
}

TEST_F(LoadHtml, AFileThatCannotBeReadLeavesTheDocumentOnShow) {
  const std::string shown = Write("seite.htm", Paragraphs(20));
  const std::string locked = Write("gesperrt.htm", Paragraphs(5));
  view->LoadHtmlFile(shown);
  const int sections = view->Document().Count();
  // The file exists but has no permissions, so the load fails when it opens the file and not when
  // it looks the file up.
  std::filesystem::permissions(folder / "gesperrt.htm", std::filesystem::perms::none);
  {
    // The rights object lives only in this inner block, so whatever it changes lasts for this one
    // load alone.
    installer_test::WithoutFileRights rights;
    EXPECT_THROW(view->LoadHtmlFile(locked), plat::EInOutError);
  }
  EXPECT_EQ(view->LoadedFileName(), shown);
  EXPECT_EQ(view->Document().Count(), sections);
}

TEST_F(LoadHtml, AnErrorWhileBuildingLeavesAnEmptyViewNotHalfADocument) {
  view->LoadHtmlFile(Write("alt.htm", Paragraphs(20)));
  const std::string broken =
      Write("kaputt.htm", Paragraphs(30) + "<A NAME=\"mitte\"></A><!--#einfuegen datei=\"x\"--><P>Nachher");
  // The handler throws at the include directive, which comes after thirty paragraphs and an
  // anchor. By then part of the document and an anchor have been built, and none of them may be
  // left behind.
  view->OnInclude = [](plat::TObject*, const std::string&, const TIncludeParams&, const char*&, int32_t&) {
    throw std::runtime_error("handler failed");
  };
  EXPECT_THROW(view->LoadHtmlFile(broken), std::runtime_error);
  EXPECT_EQ(view->Document().Count(), 0);
  EXPECT_EQ(view->NamedAnchors().Count(), 0);
  EXPECT_EQ(view->VScrollPosition(), 0);
  EXPECT_FALSE(view->VScrollBar()->Visible());
  EXPECT_FALSE(view->IsBusy());
  EXPECT_FALSE(view->InLayout());
  // The empty view paints without trouble.
  view->Invalidate();
  // Painting the emptied view must raise nothing.
  Painted();
}

TEST_F(LoadHtml, AnEmptyNameAndARequestWhileBusyAreIgnored) {
  const std::string first = Write("eins.htm", Paragraphs(5));
  const std::string second = Write("zwei.htm", Paragraphs(5));
  // An empty name loads nothing and leaves the name empty.
  view->LoadHtmlFile("");
  EXPECT_EQ(view->LoadedFileName(), "");
  std::vector<bool> reports;
  // The handler tries a second load as soon as the view reports busy. Because loads are refused
  // while busy, the first file stays loaded and exactly one on/off pair is reported.
  view->OnProcessing = [&](plat::TObject*, bool on) {
    reports.push_back(on);
    if (on) view->LoadHtmlFile(second);
  };
  view->LoadHtmlFile(first);
  EXPECT_EQ(view->LoadedFileName(), first);
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(LoadHtml, ReloadingTheFileOnShowKeepsThePlaceAndTheHistory) {
  view->SetHistoryMaxCount(5);
  const std::string name = Write("seite.htm", Paragraphs(80));
  view->LoadHtmlFile(name);
  view->SetVScrollPosition(200);
  // Loading the name already on show is a reload: the position of 200 survives, and the history,
  // which got its one entry from the first load, gains no second one.
  view->LoadHtmlFile(name);
  EXPECT_EQ(view->VScrollPosition(), 200);
  EXPECT_EQ(view->VisitedFiles().Count(), 1);
  view->LoadHtmlFile(Write("andere.htm", Paragraphs(80)));
  // A different file starts at the top.
  EXPECT_EQ(view->VScrollPosition(), 0);
}

TEST_F(LoadHtml, AnImageFileShowsAsADocumentOfOneImage) {
  const std::string name = Write("bild.bmp", "BM");
  view->LoadImageDocument(name);
  EXPECT_EQ(view->LoadedFileName(), name);
  EXPECT_EQ(view->LoadedKind(), TDocumentKind::Image);
  EXPECT_GT(view->Document().Count(), 0);
}

using Anchors = ViewTest;

TEST_F(Anchors, AreFoundWithoutTheirHashAndWithoutRegardToCase) {
  view->LoadHtmlFile(Write("seite.htm", "<A NAME=\"Top\"></A>" + Body(40) + "<P><A NAME=\"Inhalt:\">Inhalt</A>" +
                                            Body(20) + "<P><A NAME=\"#Doppelt\">x</A>" + Body(40)));
  // topOf looks a name up in the sorted anchor list and returns the top of that anchor's section,
  // recording a failure when the name is missing.
  auto topOf = [&](const char* name) {
    int index = -1;
    EXPECT_TRUE(view->NamedAnchors().Find(name, index)) << name;
    return dynamic_cast<TSectionBase*>(view->NamedAnchors().Objects(index))->TopY;
  };
  // Anchors are stored in capitals with any leading "#" of their own kept, so the page's
  // "#Doppelt" is found as "#DOPPELT".
  const int32_t contents = topOf("INHALT:"), doubled = topOf("#DOPPELT"), top = topOf("TOP");
  ASSERT_GT(doubled, contents);
  ASSERT_GT(contents, top);
  struct Case {
    const char* name;
    bool found;
    int32_t lands;  // -1: stays where it was
  };
  // JumpToAnchor drops one leading "#" and ignores case. So "##Doppelt" reaches the stored
  // "#DOPPELT", while "#Doppelt" looks for "DOPPELT" and fails. An empty name or a lone "#" finds
  // nothing, and a failed jump leaves the position at 37.
  const Case cases[] = {
      {"#Inhalt:", true, contents}, {"Inhalt:", true, contents},   {"#INHALT:", true, contents},
      {"inhalt:", true, contents},  {"##Doppelt", true, doubled},  {"#Doppelt", false, -1},
      {"#Fehlt", false, -1},        {"", false, -1},               {"#", false, -1},
      {"#top", true, top},
  };
  for (const Case& c : cases) {
    view->SetVScrollPosition(37);
    EXPECT_EQ(view->JumpToAnchor(c.name), c.found) << c.name;
    if (c.lands == -1) {
      EXPECT_EQ(view->VScrollPosition(), 37) << c.name;
    } else {
      // The target is the anchor's top, clamped to the greatest scroll position, since an anchor
      // near the end cannot be scrolled to the panel's top.
      EXPECT_EQ(view->VScrollPosition(), std::min(c.lands, MaxScroll())) << c.name;
    }
  }
}

// IndexIn compares pointers and returns the section's index in the cell, or -1 when it is absent.
// It lets places be compared between two separately built documents whose section objects differ.
int IndexIn(const TCell& Cell, const plat::TObject* Section) {
  for (int i = 0; i < Cell.Count(); ++i)
    if (Cell.Items(i) == Section) return i;
  return -1;
}

// The view sorts the page's anchors once; the list must be the one that
// adding each anchor to a sorted list in page order gives: every name once,
// a repeated name with the section of its last anchor.
TEST_F(Anchors, TheListIsTheSortedListOfThePagesAnchorsInPageOrder) {
  // The fixed seed gives the same page on every run. With 400 anchors drawn from 150 numbers in
  // two cases, many names repeat, which exercises the duplicate rule above.
  std::mt19937 rng(1703);
  std::string page;
  for (int n = 0; n < 400; ++n) {
    const std::string name = std::string(rng() % 2 ? "Teil" : "teil") + std::to_string(rng() % 150);
    // Entries where n is divisible by 7, including the first, end in a paragraph and the rest in a
    // line break, so the anchors spread over several sections.
    page += "<a name=\"" + name + "\">Eintrag " + std::to_string(n) + "</a>" + (n % 7 ? "<br>" : "<p>");
  }
  const std::string file = Write("anker.htm", page);
  view->LoadHtmlFile(file);

  TSectionList doc(nullptr);
  plat::TStringList inPageOrder;
  TParsedHead head;
  // The page is parsed a second time on its own, collecting its anchors in the order they appear.
  ParseHtmlBuffer(doc, inPageOrder, page.data(), int32_t(page.size()), nullptr, nullptr, nullptr, head);
  plat::TStringList reference;
  reference.SetSorted(true);
  // Adding each anchor to a sorted list in page order gives the reference that the view's list
  // must equal.
  for (int i = 0; i < inPageOrder.Count(); ++i) reference.AddObject(inPageOrder.Strings(i), inPageOrder.Objects(i));

  const plat::TStringList& got = view->NamedAnchors();
  ASSERT_EQ(reference.Count(), got.Count());
  for (int i = 0; i < got.Count(); ++i) {
    EXPECT_EQ(reference.Strings(i), got.Strings(i)) << i;
    // The same place in the view's own document as in the reference's.
    const int at = IndexIn(doc, reference.Objects(i));
    EXPECT_GE(at, 0);
    EXPECT_EQ(at, IndexIn(view->Document(), got.Objects(i))) << got.Strings(i);
  }
}

TEST_F(Anchors, AnAnchorInAnEmptySectionLandsWhereTheSectionStands) {
  view->LoadHtmlFile(Write("seite.htm", Paragraphs(30) + "<P><A NAME=\"leer\"></A><P>" + Paragraphs(30)));
  int index = -1;
  ASSERT_TRUE(view->NamedAnchors().Find("LEER", index));
  const auto* section = dynamic_cast<TSectionBase*>(view->NamedAnchors().Objects(index));
  ASSERT_NE(section, nullptr);
  // The anchor's section holds nothing, yet the jump lands on that section's top, and the check
  // below shows that top is not the start of the document.
  EXPECT_TRUE(view->JumpToAnchor("#leer"));
  EXPECT_EQ(view->VScrollPosition(), std::min(section->TopY, MaxScroll()));
  EXPECT_GT(view->VScrollPosition(), 0);
}

TEST_F(Anchors, ALoadWithAnAnchorJumpsAndAnUnknownOneLeavesThePosition) {
  const std::string name = Write("seite.htm", Paragraphs(40) + "<P><A NAME=\"Inhalt:\">Inhalt</A>" + Body(40));
  // The anchor is cut from the name: the file loads, the view jumps, and the loaded name is stored
  // without the anchor.
  view->LoadHtmlFile(name + "#Inhalt:");
  const int32_t jumped = view->VScrollPosition();
  EXPECT_GT(jumped, 0);
  EXPECT_EQ(view->LoadedFileName(), name);
  // The other file loads, but the unknown anchor leaves the scroll position as it was before,
  // which here is the earlier jump.
  view->LoadHtmlFile(Write("andere.htm", Paragraphs(80)) + "#gibtsnicht");
  EXPECT_EQ(view->VScrollPosition(), jumped);
}

// Names with letters beyond ASCII (Windows-1252 bytes) are found in either
// case, as the contents links of a German document write them.
TEST_F(Anchors, NamesWithUmlautsAreFoundInEitherCase) {
  view->LoadHtmlFile(Write("seite.htm", Body(40) + "<P><A NAME=\"gr\xF6\xDF" "e\">Gr\xF6\xDF" "e</A>" + Body(20) +
                                            "<P><A NAME=\"\xC4rger\">x</A>" + Body(40)));
  int index = -1;
  // Lookups in the list itself must use the capital form, because that is how the names are kept.
  ASSERT_TRUE(view->NamedAnchors().Find("GR\xD6\xDF" "E", index)) << "kept in capitals";
  const int32_t size = dynamic_cast<TSectionBase*>(view->NamedAnchors().Objects(index))->TopY;
  ASSERT_TRUE(view->NamedAnchors().Find("\xC4RGER", index));
  const int32_t trouble = dynamic_cast<TSectionBase*>(view->NamedAnchors().Objects(index))->TopY;
  ASSERT_GT(trouble, size);
  struct Case {
    const char* name;
    int32_t lands;
  };
  const Case cases[] = {
      {"#gr\xF6\xDF" "e", size}, {"#GR\xD6\xDF" "E", size}, {"Gr\xF6\xDF" "e", size},
      {"#\xE4rger", trouble},     {"#\xC4RGER", trouble},
  };
  // Each case starts from 37 and must land on the anchor's clamped top, whether the name has a "#"
  // or not and in either case.
  for (const Case& c : cases) {
    view->SetVScrollPosition(37);
    EXPECT_TRUE(view->JumpToAnchor(c.name)) << c.name;
    EXPECT_EQ(view->VScrollPosition(), std::min(c.lands, MaxScroll())) << c.name;
  }
}

// "#" is allowed in folder and file names: a document in such a folder loads,
// with or without an anchor after its name, and so does a file whose own name
// holds one.
TEST_F(LoadHtml, AHashInTheFolderNameIsPartOfThePath) {
  std::filesystem::create_directories(folder / "Spiele #2");
  // writeInFolder writes the text byte for byte into the "Spiele #2" folder and returns the
  // Windows-style name that the view is given.
  auto writeInFolder = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder / "Spiele #2" / name, std::ios::binary) << text;
    return "D:\\Spiele #2\\" + name;
  };
  const std::string page = writeInFolder("seite.htm", Paragraphs(40) + "<P><A NAME=\"Inhalt:\">Inhalt</A>" + Body(40));
  const std::string other = writeInFolder("Teil #3.htm", Paragraphs(5));
  view->LoadHtmlFile(page);
  EXPECT_EQ(view->LoadedFileName(), page);
  EXPECT_EQ(view->PageTitle(), "Absaetze");
  EXPECT_EQ(view->VScrollPosition(), 0);
  // Asking for the same page with an anchor still jumps, even though the name does not change.
  view->LoadHtmlFile(page + "#Inhalt:");
  EXPECT_GT(view->VScrollPosition(), 0) << "jumped to the anchor";
  EXPECT_EQ(view->LoadedFileName(), page);
  // The file's own "#" stays in the loaded name whether or not an anchor follows.
  view->LoadHtmlFile(other + "#Inhalt:");
  EXPECT_EQ(view->LoadedFileName(), other);
  view->LoadHtmlFile(other);
  EXPECT_EQ(view->LoadedFileName(), other);
}

using MetaRefresh = ViewTest;

TEST_F(MetaRefresh, IsReportedAfterTheLoadOnlyWhenUsable) {
  struct Case {
    const char* content;
    bool reported;
    int32_t delay;
    const char* url;
  };
  // Only a positive delay, a semicolon and a "URL=" in either case are reported. Zero, negative,
  // non-numeric or overflowing delays, a missing semicolon and a missing "URL=" are not.
  const Case cases[] = {
      {"5;URL=next.htm", true, 5, "next.htm"}, {"5; url=Naechste.htm", true, 5, "Naechste.htm"},
      {"0;URL=next.htm", false, 0, ""},        {"x;URL=next.htm", false, 0, ""},
      {"5 URL=next.htm", false, 0, ""},        {"5;next.htm", false, 0, ""},
      {"-3;URL=next.htm", false, 0, ""},       {"99999999999;URL=next.htm", false, 0, ""},
  };
  for (const Case& c : cases) {
    bool reported = false;
    int32_t delay = 0;
    std::string url;
    // The handler is replaced for each case to capture fresh locals. It checks that the report
    // comes only after the view has stopped being busy.
    view->OnMetaRefresh = [&](plat::TObject* Sender, int32_t d, const std::string& u) {
      EXPECT_EQ(Sender, view);
      EXPECT_FALSE(view->IsBusy());
      reported = true;
      delay = d;
      url = u;
    };
    view->LoadHtmlFile(Write("meta.htm", std::string("<HEAD><META HTTP-EQUIV=\"Refresh\" CONTENT=\"") + c.content +
                                             "\"></HEAD><BODY>Text"));
    EXPECT_EQ(reported, c.reported) << c.content;
    if (c.reported) {
      EXPECT_EQ(delay, c.delay) << c.content;
      EXPECT_EQ(url, c.url) << c.content;
    }
  }
}

TEST_F(MetaRefresh, EveryMetaTagReachesTheHandler) {
  std::vector<std::string> seen;
  view->OnMeta = [&](plat::TObject*, const std::string& h, const std::string& n, const std::string& c) {
    // The attributes are joined as http-equiv|name|content, and a missing attribute gives an empty
    // part. The refresh tag also reaches this handler.
    seen.push_back(h + "|" + n + "|" + c);
  };
  view->LoadHtmlFile(Write("meta.htm", "<META NAME=\"author\" CONTENT=\"wir\"><META HTTP-EQUIV=\"refresh\" "
                                       "CONTENT=\"2;URL=a.htm\">Text"));
  EXPECT_EQ(seen, (std::vector<std::string>{"|author|wir", "refresh||2;URL=a.htm"}));
}

using History = ViewTest;

TEST_F(History, KeepsAtMostItsCountNewestFirst) {
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i) names.push_back(Write("s" + std::to_string(i) + ".htm", Paragraphs(3)));
  struct Case {
    int32_t max;
    int loads;
    int entries;
  };
  // A maximum of 0 keeps nothing and raises no change. Otherwise every load raises one change, and
  // the count of entries is the smaller of the maximum and the loads.
  for (const Case& c : {Case{0, 3, 0}, Case{1, 3, 1}, Case{3, 5, 3}, Case{10, 5, 5}}) {
    view->EmptyHistory();
    view->SetHistoryMaxCount(0);
    // Passing through 0 makes each case start from a fresh maximum.
    view->SetHistoryMaxCount(c.max);
    int changes = 0;
    view->OnHistoryChange = [&](plat::TObject*) { ++changes; };
    for (int i = 0; i < c.loads; ++i) view->LoadHtmlFile(names[i]);
    ASSERT_EQ(view->VisitedFiles().Count(), c.entries) << c.max;
    EXPECT_EQ(view->VisitedTitles().Count(), c.entries);
    EXPECT_EQ(view->VisitedPlaces().Count(), c.entries);
    EXPECT_EQ(changes, c.max == 0 ? 0 : c.loads);
    // Newest first, so entry e holds load c.loads-1-e: with a maximum of 3 and 5 loads, the
    // entries are s4, s3, s2.
    for (int e = 0; e < c.entries; ++e) EXPECT_EQ(view->VisitedFiles().Strings(e), names[c.loads - 1 - e]);
    view->OnHistoryChange = nullptr;
  }
}

TEST_F(History, AnEntryKeepsThePlaceItWasLeftAt) {
  view->SetHistoryMaxCount(5);
  const std::string first = Write("eins.htm", Paragraphs(80));
  view->LoadHtmlFile(first);
  view->SetVScrollPosition(300);
  const PositionMark left = view->GetPositionMark();
  ASSERT_GT(left, 0);
  view->LoadHtmlFile(Write("zwei.htm", Paragraphs(80)));
  ASSERT_EQ(view->VisitedFiles().Count(), 2);
  EXPECT_EQ(view->VisitedFiles().Strings(1), first);
  // The file that was left is entry 1, behind the new entry 0, and keeps the mark taken at
  // position 300.
  EXPECT_EQ(static_cast<PositionObj*>(view->VisitedPlaces().Items(1))->PlaceMark, left);
}

TEST_F(History, LoweringTheCountEmptiesItAndANegativeCountIsIgnored) {
  view->SetHistoryMaxCount(4);
  view->LoadHtmlFile(Write("eins.htm", Paragraphs(3)));
  view->LoadHtmlFile(Write("zwei.htm", Paragraphs(3)));
  view->SetHistoryMaxCount(-1);
  EXPECT_EQ(view->HistoryMaxCount(), 4);
  EXPECT_EQ(view->VisitedFiles().Count(), 2);
  // Lowering the maximum from 4 to 3 clears every entry, even though both would fit.
  view->SetHistoryMaxCount(3);
  EXPECT_EQ(view->HistoryMaxCount(), 3);
  EXPECT_EQ(view->VisitedFiles().Count(), 0);
}

using Clearing = ViewTest;

TEST_F(Clearing, EmptiesTheViewButKeepsTheFileName) {
  const std::string name = Write("seite.htm", Paragraphs(60, "P"));
  view->LoadHtmlFile(name);
  bool stopped = false;
  // The handler records whether it was asked to stop the sound: an empty source, loop 0 and
  // terminate set.
  view->OnSoundRequest = [&](plat::TObject*, const std::string& src, int32_t loop, bool terminate) {
    stopped = src.empty() && loop == 0 && terminate;
  };
  view->ClearDocument();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(view->Document().Count(), 0);
  EXPECT_EQ(view->NamedAnchors().Count(), 0);
  EXPECT_EQ(view->PageTitle(), "");
  EXPECT_EQ(view->LoadedFileName(), name);
  EXPECT_FALSE(view->VScrollBar()->Visible());
  EXPECT_EQ(view->VScrollBar()->Max32(), 0);
  EXPECT_FALSE(view->JumpToAnchor("#P10"));
}

}  // namespace
}  // namespace hv::test
