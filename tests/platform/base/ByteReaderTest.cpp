/*
 * Exercises plat::ByteReader, a reader over a fixed byte block that assembles numbers low byte
 * first. A read or move that would pass the end fails without moving the position or writing
 * output. After one failure the reader refuses everything that follows. One parameterised test
 * walks a table of edge cases. Separate tests cover sticky failure, sub-readers bounded to a run,
 * empty and null blocks, and how Read and Bytes hand back data.
 */
#include "platform/base/ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using plat::ByteReader;

// The ten bytes are indexed 0 to 9. The last two, 0xFF 0xFE, read as I16 give 0xFEFF, which is
// -257.
const std::vector<std::uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF, 0xFE};

TEST(ByteReader, NumbersAreLittleEndian) {
  ByteReader r(kBytes.data(), kBytes.size());
  EXPECT_EQ(r.U8(), 0x01u);
  // Bytes 0x02 0x03, low byte first, give 0x0302.
  EXPECT_EQ(r.U16(), 0x0302u);
  EXPECT_EQ(r.U32(), 0x07060504u);
  EXPECT_EQ(r.Position(), 7u);
  EXPECT_EQ(r.Remaining(), 3u);
  // Seek takes an absolute position. After the U64 the position is 8, so the I16 takes exactly the
  // last two bytes.
  ASSERT_TRUE(r.Seek(0));
  EXPECT_EQ(r.U64(), 0x0807060504030201ull);
  EXPECT_EQ(r.I16(), -257);  // 0xFEFF
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, SignedReadsKeepTheSign) {
  // Four bytes of -2 in two's complement. Their first two bytes alone are also -2 as a 16-bit
  // value.
  const std::uint8_t minusTwo[] = {0xFE, 0xFF, 0xFF, 0xFF};
  ByteReader r(minusTwo, sizeof minusTwo);
  EXPECT_EQ(r.I32(), -2);
  ByteReader s(minusTwo, sizeof minusTwo);
  EXPECT_EQ(s.I16(), -2);
}

// One step taken from a fixed position in the ten bytes above.
struct StepCase {
  const char* name;
  std::size_t start;
  // Kind selects the branch of the switch in the test below.
  int kind;  // 0: U8, 1: U16, 2: U32, 3: U64, 4: Bytes, 5: Read, 6: Skip, 7: Seek, 8: Sub
  std::size_t count;  // for Bytes, Read, Skip, Seek and Sub
  bool fits;
};

// Each pair of cases sits on the edge. For example, U64 from 2 ends exactly at 10, while from 3 it
// would need byte 10. In the wrap cases start plus count overflows size_t: 9 + (max - 8) and 5 +
// (max - 4) both come to max + 1, which wraps to 0.
const StepCase kSteps[] = {
    {"U8AtLastByte", 9, 0, 0, true},
    {"U8AtEnd", 10, 0, 0, false},
    {"U16EndingAtEnd", 8, 1, 0, true},
    {"U16OnePastEnd", 9, 1, 0, false},
    {"U32EndingAtEnd", 6, 2, 0, true},
    {"U32OnePastEnd", 7, 2, 0, false},
    {"U64EndingAtEnd", 2, 3, 0, true},
    {"U64OnePastEnd", 3, 3, 0, false},
    {"BytesExactEnd", 4, 4, 6, true},
    {"BytesOnePastEnd", 4, 4, 7, false},
    {"BytesHugeLength", 4, 4, std::numeric_limits<std::size_t>::max(), false},
    {"BytesLengthThatWrapsTheEnd", 9, 4, std::numeric_limits<std::size_t>::max() - 8, false},
    {"ReadExactEnd", 0, 5, 10, true},
    {"ReadOnePastEnd", 0, 5, 11, false},
    {"ReadHugeLength", 5, 5, std::numeric_limits<std::size_t>::max() - 4, false},
    {"ReadNothingAtEnd", 10, 5, 0, true},
    {"SkipToEnd", 3, 6, 7, true},
    {"SkipPastEnd", 3, 6, 8, false},
    {"SkipHugeLength", 3, 6, std::numeric_limits<std::size_t>::max(), false},
    {"SeekToEnd", 3, 7, 10, true},
    {"SeekPastEnd", 3, 7, 11, false},
    {"SubExactEnd", 2, 8, 8, true},
    {"SubOnePastEnd", 2, 8, 9, false},
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class ByteReaderStep : public testing::TestWithParam<StepCase> {};

TEST_P(ByteReaderStep, FitsOrFailsWithoutMoving) {
  const StepCase& c = GetParam();
  ByteReader r(kBytes.data(), kBytes.size());
  ASSERT_TRUE(r.Seek(c.start));
  // Filled with 0xAA, so any write by a failed Read shows up.
  std::vector<std::uint8_t> out(16, 0xAA);
  std::uint64_t value = 0;
  std::size_t runSize = 0;
  bool stepOk = true;
  switch (c.kind) {
    case 0: value = r.U8(); break;
    case 1: value = r.U16(); break;
    case 2: value = r.U32(); break;
    case 3: value = r.U64(); break;
    case 4: runSize = r.Bytes(c.count).size(); break;
    case 5: stepOk = r.Read(out.data(), c.count); break;
    case 6: stepOk = r.Skip(c.count); break;
    case 7: stepOk = r.Seek(c.count); break;
    case 8: runSize = r.Sub(c.count).Size(); break;
  }
  // Numbers and runs report through the reader, the other steps through their result as well.
  if (c.kind < 5 || c.kind == 8) stepOk = r.Ok();
  EXPECT_EQ(r.Ok(), c.fits);
  EXPECT_EQ(stepOk, c.fits);
  if (c.fits) {
    EXPECT_LE(r.Position(), r.Size());
    if (c.kind == 4 || c.kind == 8) {
      EXPECT_EQ(runSize, c.count);
    }
    return;
  }
  // A failed step reads nothing, leaves the output alone and stays where it was.
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(runSize, 0u);
  // A failed step leaves the position at its starting point.
  EXPECT_EQ(r.Position(), c.start);
  EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xAA));
}

// Each instance is named from its name field, e.g.
// Cases/ByteReaderStep.FitsOrFailsWithoutMoving/U8AtEnd.
INSTANTIATE_TEST_SUITE_P(Cases, ByteReaderStep, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// After the U32 the position is 4 and six bytes remain, so Skip(7) fails. From then on reads give
// 0 or empty, and even Seek(0) and Sub fail. The position stays at 4.
TEST(ByteReader, FailureIsSticky) {
  ByteReader r(kBytes.data(), kBytes.size());
  EXPECT_EQ(r.U32(), 0x04030201u);
  EXPECT_FALSE(r.Skip(7));
  // Bytes remain, but after a failure nothing more is read.
  EXPECT_EQ(r.U8(), 0u);
  EXPECT_TRUE(r.Bytes(1).empty());
  EXPECT_FALSE(r.Seek(0));
  EXPECT_FALSE(r.Sub(1).Ok());
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Position(), 4u);
}

// Sub(3) from position 2 covers bytes 0x03 0x04 0x05 and moves the parent to 5. A failure in the
// sub-reader leaves the parent readable.
TEST(ByteReader, SubReaderIsBoundedToItsRun) {
  ByteReader r(kBytes.data(), kBytes.size());
  r.Skip(2);
  ByteReader sub = r.Sub(3);
  EXPECT_EQ(r.Position(), 5u);
  EXPECT_EQ(sub.U16(), 0x0403u);
  EXPECT_EQ(sub.U16(), 0u);  // only one byte of the run is left
  EXPECT_FALSE(sub.Ok());
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.U8(), 0x06u);
}

// A default reader has size 0. Bytes(0) fits in it, but U8 does not and sets the failure.
TEST(ByteReader, EmptyAndNullBlocksReadNothing) {
  ByteReader none;
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_TRUE(none.Bytes(0).empty());
  EXPECT_TRUE(none.Ok());
  EXPECT_EQ(none.U8(), 0u);
  EXPECT_FALSE(none.Ok());
  // A null pointer with a size is an empty block, never a read through null.
  ByteReader null(nullptr, 100);
  EXPECT_EQ(null.Size(), 0u);
  EXPECT_FALSE(null.Skip(1));
}

// Read copies into the caller's buffer. Bytes returns a span that points into the reader's own
// block, at kBytes plus the position.
TEST(ByteReader, BytesAndReadCopyTheRun) {
  ByteReader r(kBytes.data(), kBytes.size());
  r.Skip(8);
  std::uint8_t two[2] = {};
  ASSERT_TRUE(r.Read(two, 2));
  EXPECT_EQ(two[0], 0xFF);
  EXPECT_EQ(two[1], 0xFE);
  ASSERT_TRUE(r.Seek(1));
  std::span<const std::uint8_t> run = r.Bytes(3);
  ASSERT_EQ(run.size(), 3u);
  EXPECT_EQ(run.data(), kBytes.data() + 1);
}

}  // namespace
