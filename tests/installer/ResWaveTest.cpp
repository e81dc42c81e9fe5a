/*
 * Tests TWave playing a named sound from the program's resources or from a file, with a recording
 * audio backend standing in for sound output. Each test sets WhereWave, the name and Options, then
 * calls Play and checks what the recorder logged: the flags Play derived from Options, whether the
 * play was synchronous or looped, and the sound's format and size. Other tests cover names matched
 * without regard to case, over-long names being cut, no output device, and the error notice shown
 * when a resource is missing.
 */
#include "installer/ResWave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sys/Paths.h"
#include "platform/sys/Sound.h"
#include "platform/ui/Application.h"
#include "support/TestDriver.h"

namespace {

using inst::TWave;
using inst::WaveOptions;

class ResWaveTest : public ::testing::Test {
 protected:
  // Each test reads this recorder's Plays() to see what Play sent out, one entry per sound played.
  plat::RecordingAudio& audio = plat::UseRecordingAudio();
  // Made with a null owner, so each test works on a free-standing wave.
  TWave wave{nullptr};
};

TEST_F(ResWaveTest, ConstructorDefaults) {
  EXPECT_EQ(wave.WaveName(), "");
  EXPECT_EQ(wave.ResourceType(), "WAVE");
  EXPECT_EQ(wave.Options, WaveOptions({inst::woSync, inst::woNoDefault, inst::woNoStop}));
}

struct FlagCase {
  inst::TWaveOptions options;
  uint16_t flags;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << "options " << c.options; }

class ResWaveFlags : public ResWaveTest, public ::testing::WithParamInterface<FlagCase> {};

// PlayFlags is compared with the expected mask as given. The recorded play must be synchronous
// exactly when the SND_ASYNC bit is clear.
TEST_P(ResWaveFlags, PlayComputesTheSoundFlags) {
  wave.WhereWave = inst::wwInExe;
  wave.SetWaveName("A_Click");
  wave.Options = GetParam().options;
  EXPECT_TRUE(wave.Play());
  EXPECT_EQ(wave.PlayFlags(), GetParam().flags);
  ASSERT_EQ(audio.Plays().size(), 1u);
  EXPECT_EQ(audio.Plays()[0].sync, (GetParam().flags & plat::SND_ASYNC) == 0);
  // A loop only plays asynchronously.
  if (GetParam().flags & plat::SND_ASYNC) {
    EXPECT_EQ(audio.Plays()[0].loop, (GetParam().flags & plat::SND_LOOP) != 0);
  }
}

// The cases cover the empty option set and looping both with and without woSync. The expected
// masks are taken as given.
INSTANTIATE_TEST_SUITE_P(
    Options, ResWaveFlags,
    ::testing::Values(FlagCase{WaveOptions({inst::woSync, inst::woNoDefault}), 0x02},
                      FlagCase{WaveOptions({inst::woSync, inst::woNoDefault, inst::woNoStop}), 0x12},
                      FlagCase{0, 0x01}, FlagCase{WaveOptions({inst::woLoop}), 0x09},
                      FlagCase{WaveOptions({inst::woSync, inst::woLoop, inst::woNoStop}), 0x18}));

// The resource is stored as "A_Click", so the upper-case name only plays if the lookup ignores
// case. With woSync set, the recorded play is synchronous.
TEST_F(ResWaveTest, ResourceNameIsFoundWithoutRegardToCase) {
  wave.WhereWave = inst::wwInExe;
  wave.Options = WaveOptions({inst::woSync, inst::woNoDefault});
  wave.SetWaveName("A_CLICK");
  EXPECT_TRUE(wave.Play());
  ASSERT_EQ(audio.Plays().size(), 1u);
  EXPECT_TRUE(audio.Plays()[0].sync);
}

TEST_F(ResWaveTest, NoOutputDeviceMeansNoPlay) {
  // With zero output devices, Play fails before anything reaches the recorder.
  audio.SetDeviceCount(0);
  wave.WhereWave = inst::wwInExe;
  wave.SetWaveName("A_Click");
  EXPECT_FALSE(wave.Play());
  EXPECT_TRUE(audio.Plays().empty());
}

// A 300-character name comes back as 255 characters. A short resource type is kept whole.
TEST_F(ResWaveTest, NamesAreCutToTheBuffer) {
  wave.SetWaveName(std::string(300, 'x'));
  EXPECT_EQ(wave.WaveName(), std::string(255, 'x'));
  wave.SetResourceType("RCDATA");
  EXPECT_EQ(wave.ResourceType(), "RCDATA");
}

// The two sounds in the formats the windows expect.
TEST_F(ResWaveTest, SoundResourcesHaveTheirFormats) {
  wave.WhereWave = inst::wwInExe;
  for (const char* name : {"A_Click", "A_Start"}) {
    wave.SetWaveName(name);
    ASSERT_TRUE(wave.Play()) << name;
  }
  ASSERT_EQ(audio.Plays().size(), 2u);
  const plat::RecordedSound& click = audio.Plays()[0];
  // The click is mono, 22050 Hz and 8-bit with 3327 sample bytes. The start sound is 16-bit and
  // must last within 60 ms of 4100.
  EXPECT_EQ(click.format.channels, 1);
  EXPECT_EQ(click.format.samplesPerSec, 22050u);
  EXPECT_EQ(click.format.bitsPerSample, 8);
  EXPECT_EQ(click.sampleBytes, 3327u);
  const plat::RecordedSound& start = audio.Plays()[1];
  EXPECT_EQ(start.format.channels, 1);
  EXPECT_EQ(start.format.samplesPerSec, 22050u);
  EXPECT_EQ(start.format.bitsPerSample, 16);
  EXPECT_NEAR(start.durationMs, 4100, 60);
}

TEST_F(ResWaveTest, MissingResourceIsReported) {
  // An overwrite flag of 0 keeps any KELVARO_HEADLESS value already set. The application is
  // initialised so the notice can go through the test driver, which answers its single modal with
  // IDOK.
  setenv("KELVARO_HEADLESS", "1", 0);
  plat::Application->Initialize();
  plat::TTestDriver driver;
  driver.AnswerNextModal(plat::IDOK);
  wave.WhereWave = inst::wwInExe;
  wave.SetWaveName("A_Fanfare");
  EXPECT_FALSE(wave.Play());
  ASSERT_EQ(driver.ModalLog().size(), 1u);
  EXPECT_NE(driver.ModalLog()[0].find("Error"), std::string::npos) << driver.ModalLog()[0];
  // Play returns false after exactly one notice, and nothing is played.
  EXPECT_NE(driver.ModalLog()[0].find("WAVE resource not found!"), std::string::npos);
  EXPECT_TRUE(audio.Plays().empty());
}

TEST_F(ResWaveTest, FilePlaysByItsWindowsPath) {
  const plat::PathResult file =
      plat::WindowsPath(std::string(KELVARO_SOURCE_DIR) + "/resources/WAVE/A_Click.wav");
  ASSERT_TRUE(file) << file.error;
  wave.WhereWave = inst::wwInFile;
  wave.SetWaveName(file.path);
  EXPECT_TRUE(wave.Play());
  ASSERT_EQ(audio.Plays().size(), 1u);
  EXPECT_EQ(audio.Plays()[0].sampleBytes, 3327u);
}

}  // namespace
