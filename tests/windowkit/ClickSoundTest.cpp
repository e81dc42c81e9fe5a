/*
 * Calling the click-sound routine must leave exactly one recorded play on the fixture's audio: the
 * A_Click resource, played asynchronously, with 8-bit samples.
 */
#include "windowkit/ClickSound.h"

#include "WindowsFixture.h"

namespace windowkit_test {
namespace {

using ClickSound = WindowsTest;

TEST_F(ClickSound, PlaysTheClickResourceAsynchronously) {
  windowkit::PlayClickSound();
  ASSERT_EQ(audio.Plays().size(), 1u);
  EXPECT_EQ(audio.Plays()[0].source, "A_Click");
  EXPECT_FALSE(audio.Plays()[0].sync);
  EXPECT_EQ(audio.Plays()[0].format.bitsPerSample, 8);
}

}  // namespace
}  // namespace windowkit_test
