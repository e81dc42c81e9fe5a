/*
 * Tests a folder tree control against a temporary directory that a drive map presents as C: and
 * D:. The fixture builds the folders and sets the map before the form exists, and removes both
 * after the form is gone, so each test starts from the same drives. Tests act on the tree through
 * its protected mouse and key handlers or a test driver. They then read the visible rows, the
 * selected path, the scroll state and the painted pixels. Folders are read only when a node is
 * opened, and ShowFolderPath opens every level down to the deepest folder it finds.
 */
#include "controls/FolderTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FormFixture.h"
#include "platform/sys/Paths.h"
#include "platform/ui/ScrollBar.h"
#include "support/TestDriver.h"

namespace ctl {
namespace {

namespace fs = std::filesystem;

// A temporary drive map: C: and D: on folders of their own.
class FolderTreeTest : public test::FormTest {
 protected:
  void SetUp() override {
    // The process id keeps concurrent runs apart; remove_all clears whatever an earlier aborted
    // run left behind.
    root_ = fs::temp_directory_path() / ("controls_tree_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // ".versteckt" and the file datei.txt never appear among the rows checked below, so
    // dot-prefixed folders and plain files are left out of the listing.
    for (const char* dir : {"c/Spiele/Kelvaro_4762", "c/Programme", "c/.versteckt", "c/alt",
                            "d/Daten"})
      fs::create_directories(root_ / dir);
    std::ofstream(root_ / "c" / "datei.txt") << "kein Ordner";
    // Set before FormTest::SetUp, so the map is in place before any tree is built.
    plat::SetDriveMap("C=" + (root_ / "c").string() + ";D=" + (root_ / "d").string());
    test::FormTest::SetUp();
  }
  void TearDown() override {
    // The form, and the trees it owns, go first, while the map and the folders they point at still
    // exist.
    test::FormTest::TearDown();
    plat::ResetDriveMap();
    fs::remove_all(root_);
  }
  // Makes the protected handlers public so tests can call them directly, without a driver.
  struct Tree : TFolderTree {
    using TFolderTree::TFolderTree;
    using TFolderTree::MouseDown;
    using TFolderTree::MouseUp;
    using TFolderTree::KeyDown;
  };
  // Forty folders "Ordner00" .. "Ordner39" on C:, so that the opened drive outgrows the tree.
  void ManyFolders() {
    for (int i = 0; i < 40; ++i) {
      std::string n = std::to_string(i);
      // Zero-padded to two digits, so 5 becomes "Ordner05" and the names sort in number order.
      fs::create_directories(root_ / "c" / ("Ordner" + std::string(2 - n.size(), '0') + n));
    }
  }
  // The form owns the tree; the loops below delete each tree themselves so trees do not pile up on
  // the form.
  Tree* MakeTree() {
    auto* tree = new Tree(form);
    tree->SetParent(form);
    tree->SetBounds(0, 0, 200, 150);
    return tree;
  }
  std::vector<std::string> Rows(TFolderTree& t) {
    std::vector<std::string> texts;
    for (TFolderNode* n : t.VisibleNodes()) texts.push_back(n->Text());
    return texts;
  }
  fs::path root_;
};

TEST_F(FolderTreeTest, OpensWithTheMappedDrivesClosed) {
  Tree* tree = MakeTree();
  EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"C:\\", "D:\\"}));
  EXPECT_EQ(tree->SelectedPath(), "");
  EXPECT_EQ(tree->Indent(), 19);
  EXPECT_EQ(tree->Color(), plat::clWhite);
}

TEST_F(FolderTreeTest, FoldersAreReadWhenOpened) {
  Tree* tree = MakeTree();
  TFolderNode* c = tree->Drive(0);
  EXPECT_EQ(c->Count(), 0);  // nothing read yet
  // This folder is made after the tree was built yet is still listed, because folders are read at
  // Expand, not at construction.
  fs::create_directories(root_ / "c" / "Neu");  // made before the drive is opened
  tree->Expand(c);
  // Sorted without regard to case ("alt" before "Neu"); ".versteckt" and datei.txt are absent.
  EXPECT_EQ(Rows(*tree),
            (std::vector<std::string>{"C:\\", "alt", "Neu", "Programme", "Spiele", "D:\\"}));
  // Index 2 comes after alt and Neu.
  EXPECT_EQ(c->Item(2)->Path(), "C:\\Programme");
  EXPECT_EQ(c->Item(2)->Count(), 0);  // one level at a time
  tree->Collapse(c);
  EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"C:\\", "D:\\"}));
}

TEST_F(FolderTreeTest, ShowFolderPathOpensDownToTheFolder) {
  Tree* tree = MakeTree();
  // The path matches without regard to case, and the selection uses the names as they are on disk.
  tree->ShowFolderPath("c:\\spiele\\KELVARO_4762");
  EXPECT_EQ(tree->SelectedPath(), "C:\\Spiele\\Kelvaro_4762");  // the names on disk
  EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"C:\\", "alt", "Programme", "Spiele",
                                                   "Kelvaro_4762", "D:\\"}));
  tree->ShowFolderPath("C:\\");
  EXPECT_EQ(tree->SelectedPath(), "C:\\");
  tree->ShowFolderPath("D:\\Daten\\Fehlt\\Auch");  // stops at the last folder found
  EXPECT_EQ(tree->SelectedPath(), "D:\\Daten");
  tree->ShowFolderPath("Q:\\Nirgends");  // an unmapped drive changes nothing
  EXPECT_EQ(tree->SelectedPath(), "D:\\Daten");
}

TEST_F(FolderTreeTest, ClickSelectsAndOpensThenCloses) {
  Tree* tree = MakeTree();
  int ups = 0;
  tree->OnMouseUp = [&](plat::TObject*, plat::TMouseButton, plat::TShiftState, int, int) { ++ups; };
  int row = tree->RowHeight();
  // A left press on the closed C: row both selects and opens it, and the release reaches OnMouseUp
  // once.
  tree->MouseDown(plat::mbLeft, 0, 30, row / 2);  // on C:
  tree->MouseUp(plat::mbLeft, 0, 30, row / 2);
  EXPECT_EQ(tree->SelectedPath(), "C:\\");
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(tree->Drive(0)->Expanded());
  // The rows are now C:, alt, Programme, Spiele, so Spiele is index 3, hit at y = row * 3 + row /
  // 2. This first press selects it and opens it.
  tree->MouseDown(plat::mbLeft, 0, 50, row * 3 + row / 2);  // the fourth row: Spiele
  EXPECT_EQ(tree->SelectedPath(), "C:\\Spiele");
  tree->MouseDown(plat::mbLeft, 0, 50, row * 3 + row / 2);  // again: closes it
  EXPECT_FALSE(tree->Selected()->Expanded());
  tree->MouseDown(plat::mbRight, 0, 50, row / 2);  // the right button selects only
  EXPECT_EQ(tree->SelectedPath(), "C:\\");
  EXPECT_TRUE(tree->Drive(0)->Expanded());
  // A y far past the last row hits no node, so the selection stays.
  tree->MouseDown(plat::mbLeft, 0, 50, row * 40);  // below the rows: nothing
  EXPECT_EQ(tree->SelectedPath(), "C:\\");
}

TEST_F(FolderTreeTest, PaintsWhiteWithTheSelectionHighlighted) {
  Tree* tree = MakeTree();
  tree->ShowFolderPath("D:\\Daten");
  EXPECT_EQ(At(199, 149), plat::clWhite);
  int row = tree->RowHeight();
  // "Daten" is the third row, indented one level.
  int highlighted = 0;
  // Daten is row 2, after C: and D:, so the scan starts at x = 19, the indent. Pixels are read as
  // RGB, so the system colour is converted before comparing.
  for (int x = 19; x < 120; ++x) highlighted += At(x, row * 2 + row / 2) == plat::ColorToRGB(plat::clHighlight);
  EXPECT_GT(highlighted, 10);
  // The C: row is not selected, so none of its pixels may carry the highlight.
  for (int x = 0; x < 200; ++x) ASSERT_NE(At(x, row / 2), plat::ColorToRGB(plat::clHighlight));
}

TEST_F(FolderTreeTest, TheSelectionStaysInViewInASmallTree) {
  Tree* tree = MakeTree();
  int row = tree->RowHeight();
  tree->SetHeight(row * 2);
  tree->ShowFolderPath("C:\\Spiele\\Kelvaro_4762");
  // The rows are C:, alt, Programme, Spiele, Kelvaro_4762, D:. With two rows in view, the selected
  // row 4 is scrolled to the bottom, so the top row is 3.
  EXPECT_EQ(tree->TopRow(), 3);  // rows 3 and 4 show: Spiele, Kelvaro_4762
  EXPECT_EQ(tree->NodeAt(5, row + 1), tree->Selected());
}

TEST_F(FolderTreeTest, ScrollBarsAppearWhenTheOpenRowsDoNotFit) {
  struct Case {
    const char* name;
    int width, height;
    const char* open;  // folder shown, empty: none
    bool vertical, horizontal;
  } cases[] = {
      {"drives only", 200, 150, "", false, false},
      {"a long folder list", 200, 150, "C:\\Ordner05", true, false},
      {"a folder of D: in a narrow tree", 50, 150, "D:\\Daten", false, true},
      {"long and narrow", 90, 150, "C:\\Spiele\\Kelvaro_4762", true, true},
  };
  // Forty more folders make the opened C: far taller than 150 pixels.
  ManyFolders();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Tree* tree = MakeTree();
    tree->SetBounds(0, 0, k.width, k.height);
    if (*k.open) tree->ShowFolderPath(k.open);
    EXPECT_EQ(tree->VertScrollBar()->Visible(), k.vertical);
    EXPECT_EQ(tree->HorzScrollBar()->Visible(), k.horizontal);
    plat::TRect area = tree->RowArea();
    // Each visible bar takes kThickness off the row area on its side.
    EXPECT_EQ(area.right, k.width - (k.vertical ? plat::TScrollBar::kThickness : 0));
    EXPECT_EQ(area.bottom, k.height - (k.horizontal ? plat::TScrollBar::kThickness : 0));
    if (k.vertical) {
      // The bar reaches the last row and no further.
      int rows = int(tree->VisibleNodes().size());
      // The largest top row leaves one full page in view. For "C:\Ordner05" there are 45 rows (C:,
      // 43 folders, D:); if 9 rows fit, Max is 36.
      EXPECT_EQ(tree->VertScrollBar()->Max(), rows - area.Height() / tree->RowHeight());
      tree->VertScrollBar()->SetPosition(tree->VertScrollBar()->Max());
      EXPECT_EQ(tree->TopRow(), tree->VertScrollBar()->Max());
      // The last full row in view then holds D:, the last row of all.
      EXPECT_EQ(tree->NodeAt(5, (area.Height() / tree->RowHeight() - 1) * tree->RowHeight() + 1)->Text(), "D:\\");
      EXPECT_EQ(tree->NodeAt(5, area.bottom + 1), nullptr) << "the horizontal bar is no row";
    }
    if (k.horizontal) {
      tree->HorzScrollBar()->SetPosition(tree->HorzScrollBar()->Max());
      EXPECT_EQ(tree->LeftPixel(), tree->HorzScrollBar()->Max());
      EXPECT_GT(tree->LeftPixel(), 0);
    }
    EXPECT_EQ(tree->NodeAt(area.right + 1, 2), nullptr) << "the vertical bar is no row";
    // Closed again, everything fits and the bars go.
    for (int i = 0; i < tree->DriveCount(); ++i) tree->Collapse(tree->Drive(i));
    EXPECT_FALSE(tree->VertScrollBar()->Visible());
    EXPECT_FALSE(tree->HorzScrollBar()->Visible());
    EXPECT_EQ(tree->TopRow(), 0);
    EXPECT_EQ(tree->LeftPixel(), 0);
    delete tree;
  }
}

TEST_F(FolderTreeTest, KeysMoveTheSelectionAsATreeViewDoes) {
  ManyFolders();
  struct Case {
    const char* from;
    uint16_t key;
    const char* want;
    bool driveOpen;  // C: open afterwards
  } cases[] = {
      {"C:\\", plat::VK_DOWN, "C:\\alt", true},
      {"C:\\alt", plat::VK_UP, "C:\\", true},
      {"C:\\", plat::VK_UP, "C:\\", true},
      {"C:\\Ordner05", plat::VK_HOME, "C:\\", true},
      {"C:\\Ordner05", plat::VK_END, "D:\\", true},
      {"C:\\", plat::VK_LEFT, "C:\\", false},         // closes the drive
      {"C:\\Ordner05", plat::VK_LEFT, "C:\\", true},  // a closed folder: up to its drive
      {"C:\\Spiele", plat::VK_RIGHT, "C:\\Spiele", true},
      {"C:\\", plat::VK_RIGHT, "C:\\alt", true},      // open already: to the first folder
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.from) + " key " + std::to_string(k.key));
    Tree* tree = MakeTree();
    tree->ShowFolderPath(k.from);
    // C: is open before the key in every case, whatever ShowFolderPath left closed.
    tree->Expand(tree->Drive(0));
    uint16_t key = k.key;
    tree->KeyDown(key, 0);
    EXPECT_EQ(tree->SelectedPath(), k.want);
    EXPECT_EQ(tree->Drive(0)->Expanded(), k.driveOpen);
    delete tree;
  }
  // Right opens a closed folder; the page keys go by what the tree shows.
  Tree* tree = MakeTree();
  tree->ShowFolderPath("C:\\Spiele");
  uint16_t key = plat::VK_RIGHT;
  tree->KeyDown(key, 0);
  EXPECT_TRUE(tree->Selected()->Expanded());
  // Counts the full rows in the row area. With a page of 7, the first Next selects row 6; the
  // second selects row 12 and scrolls the top to 6; Prior then returns to row 6, the top row in
  // view.
  const int page = tree->RowArea().Height() / tree->RowHeight();
  auto rows = tree->VisibleNodes();
  tree->ShowFolderPath("C:\\");
  key = plat::VK_NEXT;
  tree->KeyDown(key, 0);
  EXPECT_EQ(tree->Selected(), rows[size_t(page - 1)]) << "the last row in view";
  key = plat::VK_NEXT;
  tree->KeyDown(key, 0);
  EXPECT_EQ(tree->Selected(), rows[size_t(2 * page - 2)]) << "a page on";
  EXPECT_EQ(tree->TopRow(), page - 1) << "and scrolled into view";
  key = plat::VK_PRIOR;
  tree->KeyDown(key, 0);
  EXPECT_EQ(tree->Selected(), rows[size_t(page - 1)]) << "the first row in view";
  delete tree;
}

TEST_F(FolderTreeTest, AClickOnTheBarScrollsWithoutSelectingOrTakingTheFocus) {
  ManyFolders();
  plat::TTestDriver driver;
  Tree* tree = MakeTree();
  int ups = 0;
  tree->OnMouseUp = [&](plat::TObject*, plat::TMouseButton, plat::TShiftState, int, int) { ++ups; };
  tree->ShowFolderPath("C:\\Ordner05");
  tree->SetFocus();
  ASSERT_TRUE(tree->VertScrollBar()->Visible());
  // y = Height - 4 falls inside the bar's lower arrow; one click scrolls one row.
  driver.Click(tree->VertScrollBar(), 8, tree->VertScrollBar()->Height() - 4);  // its lower arrow
  EXPECT_EQ(tree->TopRow(), 1);
  EXPECT_EQ(tree->SelectedPath(), "C:\\Ordner05");
  EXPECT_EQ(ups, 0) << "what the chooser reads on the tree's mouse-up stays as it was";
  EXPECT_TRUE(tree->Focused());
  // The driver sends both a press and a release, so OnMouseUp runs this time.
  driver.Click(tree, 30, tree->RowHeight() / 2);  // the top row now: "alt"
  EXPECT_EQ(tree->SelectedPath(), "C:\\alt");
  EXPECT_EQ(ups, 1);
  delete tree;
}

}  // namespace
}  // namespace ctl
