#include "controls/FolderTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FormFixture.h"
#include "platform/sys/Paths.h"

namespace ctl {
namespace {

namespace fs = std::filesystem;

// A temporary drive map: C: and D: on folders of their own.
class FolderTreeTest : public test::FormTest {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("controls_tree_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* dir : {"c/Spiele/Kelvaro_4762", "c/Programme", "c/.versteckt", "c/alt",
                            "d/Daten"})
      fs::create_directories(root_ / dir);
    std::ofstream(root_ / "c" / "datei.txt") << "kein Ordner";
    plat::SetDriveMap("C=" + (root_ / "c").string() + ";D=" + (root_ / "d").string());
    test::FormTest::SetUp();
  }
  void TearDown() override {
    test::FormTest::TearDown();
    plat::ResetDriveMap();
    fs::remove_all(root_);
  }
  struct Tree : TFolderTree {
    using TFolderTree::TFolderTree;
    using TFolderTree::MouseDown;
    using TFolderTree::MouseUp;
  };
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
  fs::create_directories(root_ / "c" / "Neu");  // made before the drive is opened
  tree->Expand(c);
  EXPECT_EQ(Rows(*tree),
            (std::vector<std::string>{"C:\\", "alt", "Neu", "Programme", "Spiele", "D:\\"}));
  EXPECT_EQ(c->Item(2)->Path(), "C:\\Programme");
  EXPECT_EQ(c->Item(2)->Count(), 0);  // one level at a time
  tree->Collapse(c);
  EXPECT_EQ(Rows(*tree), (std::vector<std::string>{"C:\\", "D:\\"}));
}

TEST_F(FolderTreeTest, ShowFolderPathOpensDownToTheFolder) {
  Tree* tree = MakeTree();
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
  tree->MouseDown(plat::mbLeft, 0, 30, row / 2);  // on C:
  tree->MouseUp(plat::mbLeft, 0, 30, row / 2);
  EXPECT_EQ(tree->SelectedPath(), "C:\\");
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(tree->Drive(0)->Expanded());
  tree->MouseDown(plat::mbLeft, 0, 50, row * 3 + row / 2);  // the fourth row: Spiele
  EXPECT_EQ(tree->SelectedPath(), "C:\\Spiele");
  tree->MouseDown(plat::mbLeft, 0, 50, row * 3 + row / 2);  // again: closes it
  EXPECT_FALSE(tree->Selected()->Expanded());
  tree->MouseDown(plat::mbRight, 0, 50, row / 2);  // the right button selects only
  EXPECT_EQ(tree->SelectedPath(), "C:\\");
  EXPECT_TRUE(tree->Drive(0)->Expanded());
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
  for (int x = 19; x < 120; ++x) highlighted += At(x, row * 2 + row / 2) == plat::ColorToRGB(plat::clHighlight);
  EXPECT_GT(highlighted, 10);
  for (int x = 0; x < 200; ++x) ASSERT_NE(At(x, row / 2), plat::ColorToRGB(plat::clHighlight));
}

TEST_F(FolderTreeTest, TheSelectionStaysInViewInASmallTree) {
  Tree* tree = MakeTree();
  int row = tree->RowHeight();
  tree->SetHeight(row * 2);
  tree->ShowFolderPath("C:\\Spiele\\Kelvaro_4762");
  EXPECT_EQ(tree->TopRow(), 3);  // rows 3 and 4 show: Spiele, Kelvaro_4762
  EXPECT_EQ(tree->NodeAt(5, row + 1), tree->Selected());
}

}  // namespace
}  // namespace ctl
