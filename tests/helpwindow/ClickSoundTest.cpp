/*
 * PlayClickSound must start exactly one play, asynchronous, of the A_Click resource as 8-bit
 * audio, recorded by the fixture's audio.
 */
#include "helpwindow/ClickSound.h"

#include "WindowsFixture.h"

namespace help_test {
namespace {

using ClickSound = WindowsTest;

TEST_F(ClickSound, PlaysTheClickResourceAsynchronously) {
  help::PlayClickSound();
  ASSERT_EQ(audio.Plays().size(), 1u);
  EXPECT_EQ(audio.Plays()[0].source, "A_Click");
  EXPECT_FALSE(audio.Plays()[0].sync);
  EXPECT_EQ(audio.Plays()[0].format.bitsPerSample, 8);
}

}  // namespace
}  // namespace help_test
