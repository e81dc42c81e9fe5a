// The indent manager: list levels and floats on both sides, as tables of
// placements followed by the edges they give.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "htmlview/document/FloatingImage.h"
#include "htmlview/document/IndentManager.h"

namespace hv {
namespace {

// The left and right edges expected at one Y.
struct TEdgeAt {
  int32_t Y, Left, Right;
};

// SetEdges takes FlowLeft and FlowRight before Build adds records. Edges are then probed, and the
// float bottom and clear positions are checked once building is done.
struct TIndentCase {
  std::string Name;
  int32_t FlowLeft, FlowRight;
  std::function<void(IndentManager&)> Build;
  std::vector<TEdgeAt> Edges;
  int32_t FloatBottom;
  int32_t ClearLeft, ClearRight;
};

// A floating image with only the fields the manager reads for placement: alignment, box size and
// side space.
TFloatingImage Image(TImageAlign align, int32_t w, int32_t h, int32_t space) {
  TFloatingImage i;
  i.Alignment = align;
  i.BoxWidth = w;
  i.BoxHeight = h;
  i.SideSpace = space;
  return i;
}

TEST(IndentManager, EdgesAfterPlacements) {
  // The numbers follow a pattern. Each list level adds 35, so 2 levels make 70. A float takes its
  // width plus side space, so 100 + 5 = 105. A bottom is exclusive: an image of height 80 still
  // indents at 79 but not at 80. FloatBottom is that bottom, and a clear position is one more, 81.
  const std::vector<TIndentCase> cases = {
      {"no records", 0, 600, [](IndentManager&) {}, {{0, 0, 600}, {-50, 0, 600}, {100000, 0, 600}}, 0, 0, 0},
      {"no records, drawing edges", 20, 620, [](IndentManager&) {}, {{5, 20, 620}}, 0, 0, 0},
      {"two list levels", 0, 600, [](IndentManager& m) { m.SetListLevel(10, 2); },
       {{9, 0, 600}, {10, 70, 600}, {5000, 70, 600}}, 0, 0, 0},
      {"left image, bottom exclusive", 0, 600,
       [](IndentManager& m) {
         auto i = Image(iaFloatLeft, 100, 80, 5);
         m.AddImageFloat(0, &i);
       },
       {{0, 105, 600}, {50, 105, 600}, {79, 105, 600}, {80, 0, 600}}, 80, 81, 0},
      {"list level beside a left image keeps its offset below it", 0, 600,
       [](IndentManager& m) {
         // The level opens beside the image at 105, so its offset is 105 + 35 = 140. It keeps that
         // offset at 200, well below the image's bottom of 80.
         auto i = Image(iaFloatLeft, 100, 80, 5);
         m.AddImageFloat(0, &i);
         m.SetListLevel(10, 1);
       },
       {{10, 140, 600}, {200, 140, 600}}, 80, 81, 0},
      {"two left images at one Y stand side by side; a right one leaves the left edge", 0, 600,
       [](IndentManager& m) {
         // Image a gives 55 down to 40. Image b stands beside it at 55 + 35 = 90 down to 20. The
         // right image takes 60 + 5 from 600, leaving 535 down to 100.
         auto a = Image(iaFloatLeft, 50, 40, 5), b = Image(iaFloatLeft, 30, 20, 5);
         auto c = Image(iaFloatRight, 60, 100, 5);
         m.AddImageFloat(0, &a);
         m.AddImageFloat(0, &b);
         m.AddImageFloat(0, &c);
       },
       {{0, 90, 535}, {20, 55, 535}, {40, 0, 535}, {100, 0, 600}}, 100, 41, 101},
      {"overlapping floats: the widest wins while both apply", 0, 600,
       [](IndentManager& m) {
         // Left 200 holds over 0–50 and left 100 over 60–110. Right 150 holds over 20–120. At 55
         // no left float applies, so the left edge falls back to 0.
         m.AddFloat(0, 200, 50, fsFloatLeft);
         m.AddFloat(60, 100, 50, fsFloatLeft);
         m.AddFloat(20, 150, 100, fsFloatRight);
       },
       {{0, 200, 600}, {20, 200, 450}, {55, 0, 450}, {60, 100, 450}, {110, 0, 450}, {120, 0, 600}}, 120, 111, 121},
      {"a float of another side adds nothing", 0, 600, [](IndentManager& m) { m.AddFloat(0, 100, 100, 2); },
       {{10, 0, 600}}, 0, 0, 0},
      {"levels closed at 200 count as ordinary records", 0, 600,
       [](IndentManager& m) {
         // Closing the levels at 200 ends the record at 199. From then on it counts toward
         // FloatBottom and the clear position like a float.
         m.SetListLevel(0, 2);
         m.SetListLevel(200, 0);
       },
       {{100, 70, 600}, {198, 70, 600}, {199, 0, 600}}, 199, 200, 0},
      {"closing one of two levels", 0, 600,
       [](IndentManager& m) {
         // Dropping to level 1 at 100 ends the level-2 record at 99. Level 1, still open, keeps 35
         // from then on.
         m.SetListLevel(0, 2);
         m.SetListLevel(100, 1);
       },
       {{50, 70, 600}, {99, 35, 600}, {500, 35, 600}}, 99, 100, 0},
      {"huge document sizes stay in range", 0, 600,
       [](IndentManager& m) {
         // The expected numbers are built from a width held to 32767, 1000 levels at 35 each and a
         // bottom of 1 << 30, rather than from INT_MAX.
         m.AddFloat(INT_MAX, INT_MAX, INT_MAX, fsFloatLeft);
         m.AddFloat(0, INT_MAX, INT_MAX, fsFloatRight);
         auto i = Image(iaFloatLeft, INT_MAX, INT_MAX, INT_MAX);
         m.AddImageFloat(0, &i);
         m.SetListLevel(0, INT_MAX);
       },
       {{0, 32767 + 32767 + 1000 * 35, 600 - 32767}}, 1 << 30, (1 << 30) + 1, 32768},
  };
  for (const TIndentCase& c : cases) {
    SCOPED_TRACE(c.Name);
    IndentManager m;
    m.SetEdges(c.FlowLeft, c.FlowRight);
    // Each case gets a new manager, and its edges are set before the records are added.
    c.Build(m);
    for (const TEdgeAt& e : c.Edges) {
      EXPECT_EQ(m.LeftAt(e.Y), e.Left) << "left at " << e.Y;
      EXPECT_EQ(m.RightAt(e.Y), e.Right) << "right at " << e.Y;
    }
    EXPECT_EQ(m.FloatBottom(), c.FloatBottom);
    // The out-parameters start at -1, so a value left unwritten fails the test.
    int32_t left = -1, right = -1;
    m.GetClearPositions(left, right);
    EXPECT_EQ(left, c.ClearLeft);
    EXPECT_EQ(right, c.ClearRight);
  }
}

// The right image's box of 60 + 8 ends at the right edge, and its picture starts after the side
// space: 600 - 68 + 8 = 540. An image on the line and a null image add no record and move nothing.
TEST(IndentManager, FloatPositionsOfImages) {
  IndentManager m;
  m.SetEdges(0, 600);
  auto left = Image(iaFloatLeft, 100, 80, 5), right = Image(iaFloatRight, 60, 40, 8);
  auto inline_ = Image(iaBottom, 60, 40, 5);
  inline_.FloatLeft = -7;
  m.AddImageFloat(0, &left);
  m.AddImageFloat(0, &right);
  m.AddImageFloat(0, &inline_);
  m.AddImageFloat(0, nullptr);
  EXPECT_EQ(left.FloatLeft, 0);
  // The side space lies on the text's side: left of a right image.
  EXPECT_EQ(right.FloatLeft, 600 - 68 + 8);
  EXPECT_EQ(inline_.FloatLeft, -7) << "an image on the line is not placed";
  EXPECT_EQ(m.LeftRecords.Count(), 1);
  EXPECT_EQ(m.RightRecords.Count(), 1);
}

// Records hold offsets from the flow edges. After new edges, the same level and float give 100 +
// 35 = 135 and 600 - 40 = 560, and the current level reads 0.
TEST(IndentManager, SameRecordsServeDrawingEdges) {
  IndentManager m;
  m.SetEdges(0, 500);
  m.SetListLevel(0, 1);
  m.AddFloat(0, 40, 30, fsFloatRight);
  m.SetEdges(100, 600);
  EXPECT_EQ(m.CurrentLevel, 0);
  EXPECT_EQ(m.LeftAt(10), 135);
  EXPECT_EQ(m.RightAt(10), 560);
}

// The result is one past the lowest bottom of the left records that reach further in than the
// current level, or 1 when there are none. In the fourth case, level 1 has offset 35 and the
// float's 50 is further in, ending at 20 + 30 = 50, which gives 51.
TEST(IndentManager, BelowLeftFloats) {
  struct {
    std::string Name;
    std::function<void(IndentManager&)> Build;
    int32_t Expected;
  } cases[] = {
      {"nothing", [](IndentManager&) {}, 1},
      {"inside a list, a float the level already clears does not count",
       [](IndentManager& m) {
         // The float is 20 wide, so the level opened beside it sits at 20 + 35 = 55, which already
         // clears it.
         m.AddFloat(0, 20, 50, fsFloatLeft);
         m.SetListLevel(10, 1);
       },
       1},
      {"a right float does not count", [](IndentManager& m) { m.AddFloat(10, 50, 90, fsFloatRight); }, 1},
      {"inside a list, a float further in than the level counts",
       [](IndentManager& m) {
         m.SetListLevel(0, 1);
         m.AddFloat(20, 50, 30, fsFloatLeft);
       },
       51},
      {"the open level itself does not count", [](IndentManager& m) { m.SetListLevel(0, 2); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    IndentManager m;
    m.SetEdges(0, 600);
    c.Build(m);
    EXPECT_EQ(m.BelowLeftFloats(), c.Expected);
  }
}

TEST(IndentManager, ResetDropsEverything) {
  IndentManager m;
  m.SetEdges(0, 300);
  m.SetListLevel(0, 3);
  m.AddFloat(0, 10, 10, fsFloatRight);
  m.Reset();
  EXPECT_EQ(m.LeftRecords.Count(), 0);
  EXPECT_EQ(m.RightRecords.Count(), 0);
  EXPECT_EQ(m.LeftAt(5), 0);
  EXPECT_EQ(m.RightAt(5), 300);
}

// The answers worked out from the records themselves, one by one.
struct TPlainAnswers {
  // Works out the same answers from the record lists alone, scanning every record each time, to
  // compare against the manager.
  const IndentManagerBasic& m;
  // Bands are half-open: a record meets [Top, Bottom) when the two ranges share at least one Y.
  static bool Meets(const IndentRec& R, int32_t Top, int32_t Bottom) {
    return R.IndentTop < Bottom && Top < R.IndentBottom;
  }
  // Left offsets grow inward, so the largest one that meets the band wins. With none, the edge is
  // FlowLeft.
  int32_t LeftIn(int32_t Top, int32_t Bottom) const {
    int32_t offset = 0;
    for (int i = 0; i < m.LeftRecords.Count(); ++i)
      if (Meets(*m.LeftRecords.Items(i), Top, Bottom)) offset = std::max(offset, m.LeftRecords.Items(i)->IndentOffset);
    return offset + m.FlowLeft;
  }
  // Right offsets are negative, so the smallest, the one furthest in, wins. With none, the edge is
  // FlowRight.
  int32_t RightIn(int32_t Top, int32_t Bottom) const {
    int32_t offset = 0;
    for (int i = 0; i < m.RightRecords.Count(); ++i)
      if (Meets(*m.RightRecords.Items(i), Top, Bottom))
        offset = std::min(offset, m.RightRecords.Items(i)->IndentOffset);
    return offset + m.FlowRight;
  }
  // A single Y is the band [Y, Y + 1).
  int32_t LeftAt(int32_t Y) const { return LeftIn(Y, Y + 1); }
  int32_t RightAt(int32_t Y) const { return RightIn(Y, Y + 1); }
  // The nearest bottom among the records meeting the band, or kOpenIndentBottom when no record
  // meets it.
  int32_t NextFloatBottom(int32_t Top, int32_t Bottom) const {
    int32_t next = kOpenIndentBottom;
    for (const TIndentList* list : {&m.LeftRecords, &m.RightRecords})
      for (int i = 0; i < list->Count(); ++i)
        if (Meets(*list->Items(i), Top, Bottom)) next = std::min(next, list->Items(i)->IndentBottom);
    return next;
  }
  // Only records with IndentLevel 0, which are floats and closed levels, count. It gives -1 when
  // there are none, which the checks below turn into 0.
  static int32_t Largest(const TIndentList& list) {
    int32_t bottom = -1;
    for (int i = 0; i < list.Count(); ++i)
      if (list.Items(i)->IndentLevel == 0) bottom = std::max(bottom, list.Items(i)->IndentBottom);
    return bottom;
  }
  // Takes the offset of the last record at the current level, or 0 when there is none, and then
  // the lowest bottom of the records further in.
  int32_t BelowLeftFloats() const {
    int32_t levelOffset = 0;
    for (int i = 0; i < m.LeftRecords.Count(); ++i)
      if (m.LeftRecords.Items(i)->IndentLevel == m.CurrentLevel) levelOffset = m.LeftRecords.Items(i)->IndentOffset;
    int32_t bottom = 0;
    for (int i = 0; i < m.LeftRecords.Count(); ++i)
      if (m.LeftRecords.Items(i)->IndentOffset > levelOffset)
        bottom = std::max(bottom, m.LeftRecords.Items(i)->IndentBottom);
    return bottom + 1;
  }
};

// Long runs of list levels and floats, also placed out of order: the
// manager's answers at every step are those the records give one by one.
TEST(IndentManager, AnswersAsTheRecordsGiveThem) {
  // Fixed seeds keep each run of 3000 steps the same every time the test runs.
  for (unsigned seed : {1u, 7u, 2026u}) {
    IndentManager m;
    m.SetEdges(10, 610);
    const TPlainAnswers plain{m};
    unsigned state = seed;
    auto next = [&](unsigned range) {
      // This is the common linear congruential step. Dropping the low 8 bits avoids the short
      // cycles of its lowest bits.
      state = state * 1103515245u + 12345u;
      return static_cast<int32_t>((state >> 8) % range);
    };
    int32_t y = 0;
    for (int step = 0; step < 3000; ++step) {
      y += next(40);
      // One step in eight places the record at some Y between 0 and the current y, so records
      // arrive out of order.
      const int32_t at = next(8) == 0 ? next(static_cast<unsigned>(y) + 1) : y;  // now and then further up
      // Outcomes 3 and 4 add nothing, so about two steps in five only probe the existing records.
      switch (next(5)) {
        case 0: m.SetListLevel(at, next(6)); break;
        case 1: m.AddFloat(at, 1 + next(120), 1 + next(300), fsFloatLeft); break;
        case 2: m.AddFloat(at, 1 + next(120), 1 + next(300), fsFloatRight); break;
        default: break;
      }
      // Probes reach up to 400 below the current y, so they also hit places not yet covered by
      // records.
      const int32_t probe = next(static_cast<unsigned>(y) + 400);
      ASSERT_EQ(m.LeftAt(probe), plain.LeftAt(probe)) << seed << " step " << step;
      ASSERT_EQ(m.RightAt(probe), plain.RightAt(probe)) << seed << " step " << step;
      // The band is 1 to 100 rows tall, so it is never empty.
      const int32_t bandEnd = probe + 1 + next(100);
      ASSERT_EQ(m.LeftIn(probe, bandEnd), plain.LeftIn(probe, bandEnd)) << seed << " step " << step;
      ASSERT_EQ(m.RightIn(probe, bandEnd), plain.RightIn(probe, bandEnd)) << seed << " step " << step;
      ASSERT_EQ(m.NextFloatBottom(probe, bandEnd), plain.NextFloatBottom(probe, bandEnd)) << seed << " step " << step;
      // FloatBottom is the larger of the two sides' level-0 bottoms, or 0 when there are none.
      ASSERT_EQ(m.FloatBottom(), std::max({0, TPlainAnswers::Largest(m.LeftRecords),
                                          TPlainAnswers::Largest(m.RightRecords)}));
      int32_t left = 0, right = 0;
      m.GetClearPositions(left, right);
      const int32_t l = TPlainAnswers::Largest(m.LeftRecords), r = TPlainAnswers::Largest(m.RightRecords);
      // Each clear position is one past that side's largest level-0 bottom, or 0 when the side has
      // none.
      ASSERT_EQ(left, l < 0 ? 0 : l + 1);
      ASSERT_EQ(right, r < 0 ? 0 : r + 1);
      ASSERT_EQ(m.BelowLeftFloats(), plain.BelowLeftFloats()) << seed << " step " << step;
    }
    // Reset drops the records but keeps the edges, so the left edge at 5 is FlowLeft, 10, again.
    m.Reset();
    EXPECT_EQ(m.LeftAt(5), 10);
    EXPECT_EQ(m.FloatBottom(), 0);
  }
}

}  // namespace
}  // namespace hv
