// Selecting with the mouse: dragging across runs and lines, the word under
// a double click, and scrolling while the drag is past the view's edge.
#include <gtest/gtest.h>

#include <string>

#include "MouseFixture.h"
#include "platform/ui/Control.h"
#include "platform/ui/TimerList.h"

namespace hv::test {
namespace {

class Selecting : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    Load("<P>Erste Zeile mit <B>fettem Lauf</B> darin<BR>zweite Zeile, die weiter geht<P>"
         "Dritter Absatz: K\xE4se\xD7" "Brot und Wort_mit Strich-Wort <A HREF=\"ziel.htm\">Verweis</A>");
  }
};

TEST_F(Selecting, ADragSelectsTheCharactersBetweenItsTwoPoints) {
  struct Case {
    std::string from;
    int fromOffset;
    std::string to;
    int toOffset;
  };
  const Case cases[] = {
      {"Zeile mit", 2, "Lauf", 2},      // into a run of another font
      {"fettem", 0, "weiter", 3},       // across a line break
      {"weiter", 3, "fettem", 0},       // backwards
      {"Erste", 0, "Dritter", 4},       // across paragraphs
  };
  for (const Case& c : cases) {
    const int32_t from = IndexOf(c.from) + c.fromOffset, to = IndexOf(c.to) + c.toOffset;
    Drag(At(from), At(to));
    EXPECT_EQ(SelStart(), std::min(from, to)) << c.from << " " << c.to;
    EXPECT_EQ(SelEnd(), std::max(from, to)) << c.from << " " << c.to;
    EXPECT_EQ(view->CaretIndex(), to);
  }
}

TEST_F(Selecting, APressAloneSelectsNothingAndDropsTheSelection) {
  Drag(At("Erste"), At("Zeile"));
  ASSERT_LT(SelStart(), SelEnd());
  Click(At("zweite"));
  EXPECT_EQ(SelStart(), SelEnd());
  EXPECT_EQ(SelStart(), IndexOf("zweite"));
}

TEST_F(Selecting, WithNoSelectADragSelectsNothing) {
  view->SetNoSelect(true);
  Drag(At("Erste"), At("zweite"));
  EXPECT_EQ(SelStart(), SelEnd());
}

TEST_F(Selecting, ADoubleClickSelectsTheWordUnderIt) {
  struct Case {
    std::string at;
    int offset;
    std::string word;  // empty: nothing selected
  };
  const Case cases[] = {
      {"fettem", 3, "fettem"},
      {"Erste", 0, "Erste"},
      {"K\xE4se", 2, "K\xE4se"},   // accented letters belong to words, the multiplication sign not
      {"Brot", 1, "Brot"},
      {"Wort_mit", 1, "Wort"},     // underscore and hyphen end a word
      {"Strich-", 6, ""},          // on the hyphen
      {"Zeile,", 5, ""},           // on the comma
      {"mit fettem", 3, ""},       // on a blank
  };
  for (const Case& c : cases) {
    view->Document().SelStart = view->Document().SelEnd = 0;
    DoubleClick(At(IndexOf(c.at) + c.offset));
    if (c.word.empty()) {
      EXPECT_EQ(SelStart(), SelEnd()) << c.at;
    } else {
      const int32_t start = IndexOf(c.word);
      EXPECT_EQ(SelStart(), start) << c.at;
      EXPECT_EQ(SelEnd(), start + int32_t(c.word.size())) << c.at;
    }
  }
}

TEST_F(Selecting, ADoubleClickRightOfALineSelectsNothing) {
  DoubleClick(plat::Point(Panel()->Width() - 5, At("Erste").y));
  EXPECT_EQ(SelStart(), SelEnd());
}

TEST_F(Selecting, ADoubleClickSelectsNothingWithNoSelectOrRightAfterALink) {
  view->SetNoSelect(true);
  DoubleClick(At("fettem"));
  EXPECT_EQ(SelStart(), SelEnd());
  view->SetNoSelect(false);
  // The second click of a double click on a link lands on the new page.
  std::string words;
  for (int i = 0; i < 60; ++i) words += "Wortreihe";
  Write("ziel.htm", "<P>" + words + "<P>" + words + "<P>" + words + "<P>" + words);
  const plat::TPoint link = At("Verweis");
  DoubleClick(link);
  ASSERT_EQ(view->LoadedFileName(), "D:\\ziel.htm");
  EXPECT_EQ(SelStart(), SelEnd());
  // There is a word at that place: a later double click selects it.
  DoubleClick(link);
  EXPECT_LT(SelStart(), SelEnd());
}

class AutoScrolling : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    // Lines without gaps between them, so every point of the text is on a character.
    std::string lines;
    for (int i = 0; i < 300; ++i) lines += "Zeile " + std::to_string(i) + " mit Text<BR>";
    Load("<P>" + lines);
    ASSERT_GT(MaxScroll(), 2000);
  }
  // Presses on the first character on show and drags the mouse to panel Y.
  void DragTo(int y) {
    const int32_t top = view->Document().ScrollTop;
    int32_t first = 0;
    for (int i = 0; i < 300 && first == 0; ++i) {
      const int32_t at = IndexOf("Zeile " + std::to_string(i) + " ");
      if (At(at).y > 0) first = at;
    }
    ASSERT_EQ(view->Document().ScrollTop, top);
    Press(At(first));
    Move(plat::Point(40, y), plat::ssLeft);
  }
};

TEST_F(AutoScrolling, BelowTheViewEachTickScrollsOneStep) {
  struct Case {
    int y;         // mouse Y in the panel, measured from the view's height
    int32_t step;  // pixels per tick
  };
  for (const Case& c : {Case{5, 16}, Case{15, 16}, Case{16, 128}, Case{60, 128}}) {
    view->SetVScrollPosition(0);
    const int y = view->Height() + c.y;
    DragTo(y);
    // The first step comes at once, then one on every tick.
    EXPECT_TRUE(view->AutoScrolling()) << c.y;
    EXPECT_EQ(view->VScrollPosition(), c.step) << c.y;
    for (int tick = 2; tick <= 4; ++tick) {
      // The selection follows the mouse into the text that scrolled in.
      const int32_t end = SelEnd();
      driver->Advance(100);
      EXPECT_EQ(view->VScrollPosition(), tick * c.step) << c.y;
      EXPECT_GT(SelEnd(), end) << c.y;
    }
    Release(plat::Point(40, y));
    EXPECT_FALSE(view->AutoScrolling());
    driver->Advance(500);
    EXPECT_EQ(view->VScrollPosition(), 4 * c.step) << c.y;
  }
}

TEST_F(AutoScrolling, AboveTheViewItScrollsUpToTheTop) {
  struct Case {
    int y;
    int32_t step;
  };
  for (const Case& c : {Case{0, 16}, Case{-15, 16}, Case{-16, 128}}) {
    view->SetVScrollPosition(1000);
    driver->Pump();
    DragTo(c.y);
    EXPECT_EQ(view->VScrollPosition(), 1000 - c.step) << c.y;
    driver->Advance(100);
    EXPECT_EQ(view->VScrollPosition(), 1000 - 2 * c.step) << c.y;
    driver->Advance(100 * 100);
    EXPECT_EQ(view->VScrollPosition(), 0) << c.y;
    Release(plat::Point(40, c.y));
  }
}

TEST_F(AutoScrolling, StopsAtTheEndOfTheDocument) {
  view->SetVScrollPosition(MaxScroll() - 20);
  driver->Pump();
  DragTo(view->Height() + 40);
  driver->Advance(300);
  EXPECT_EQ(view->VScrollPosition(), MaxScroll());
  Release(plat::Point(40, view->Height() + 40));
}

TEST_F(AutoScrolling, StopsWhenTheMouseComesBackInside) {
  DragTo(view->Height() + 5);
  driver->Advance(100);
  Move(plat::Point(40, 100), plat::ssLeft);
  driver->Advance(100);
  EXPECT_FALSE(view->AutoScrolling());
  const int32_t at = view->VScrollPosition();
  driver->Advance(500);
  EXPECT_EQ(view->VScrollPosition(), at);
  // Out again, and it starts again.
  Move(plat::Point(40, view->Height() + 5), plat::ssLeft);
  EXPECT_EQ(view->VScrollPosition(), at + 16);
  Release(plat::Point(40, view->Height() + 5));
}

TEST_F(AutoScrolling, StopsWhenTheViewIsEmptied) {
  DragTo(view->Height() + 5);
  view->ClearDocument();
  EXPECT_FALSE(view->AutoScrolling());
  const int32_t at = view->VScrollPosition();
  driver->Advance(500);
  EXPECT_EQ(view->VScrollPosition(), at);
  Release(plat::Point(40, view->Height() + 5));
}

TEST_F(AutoScrolling, AFreedViewTakesItsStepsWithIt) {
  DragTo(view->Height() + 5);
  ASSERT_TRUE(plat::TTimerList::Any()) << "the steps come from a timer";
  ASSERT_EQ(plat::GetCaptureControl(), view->GetPaintPanel());
  delete view;
  view = nullptr;
  EXPECT_FALSE(plat::TTimerList::Any()) << "no step is left to come";
  EXPECT_EQ(plat::GetCaptureControl(), nullptr) << "the mouse is free again";
  // Ticks find nothing to scroll, and the release goes to what is left: the form.
  int releases = 0;
  form->OnMouseUp = [&](plat::TObject*, plat::TMouseButton, plat::TShiftState, int, int) { ++releases; };
  driver->Advance(500);
  driver->MouseUp(form, 40, 40);
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace hv::test
