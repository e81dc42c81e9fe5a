#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "TempDrives.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Resources.h"
#include "platform/sys/Sound.h"

namespace {

using systest::TempDrives;
using namespace plat;

std::string Wave(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes) {
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string fmt = le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * bits / 8, 4) +
                    le(channels * bits / 8, 2) + le(bits, 2);
  std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "LIST" + le(3, 4) + "abc" + std::string(1, '\0') +
                     "data" + le(dataBytes, 4) + std::string(dataBytes, '\x80');
  return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

class SoundTest : public TempDrives {
 protected:
  void SetUp() override {
    TempDrives::SetUp();
    now_ = 1000;
    SetClockSource([this] { return now_; });
    rec_ = &UseRecordingAudio(1);
  }
  void TearDown() override {
    SetAudioBackend(nullptr);
    SetClockSource(nullptr);
    TempDrives::TearDown();
  }
  uint64_t now_ = 0;
  RecordingAudio* rec_ = nullptr;
};

TEST(WaveParsing, FormatsAndDamage) {
  WaveSound w;
  std::string click = Wave(1, 22050, 8, 3327);
  ASSERT_TRUE(ParseWave(click.data(), click.size(), w));
  EXPECT_EQ(w.format.channels, 1);
  EXPECT_EQ(w.format.samplesPerSec, 22050u);
  EXPECT_EQ(w.format.bitsPerSample, 8);
  EXPECT_EQ(w.samples.size(), 3327u);  // the LIST chunk before the data is skipped
  EXPECT_EQ(w.DurationMs(), 150u);

  std::string start = Wave(1, 22050, 16, 177000);
  ASSERT_TRUE(ParseWave(start.data(), start.size(), w));
  EXPECT_EQ(w.DurationMs(), 4013u);

  // A data chunk that claims more than there is keeps what is there, in whole frames.
  std::string cut = Wave(2, 8000, 16, 1000).substr(0, 60);
  ASSERT_TRUE(ParseWave(cut.data(), cut.size(), w));
  EXPECT_EQ(w.samples.size() % 4, 0u);

  std::string bad = click;
  bad[20] = 2;  // not PCM
  const std::string damaged[] = {"", "RIFF", "RIFF\x10\0\0\0WAVEjunk", bad, Wave(1, 22050, 12, 10)};
  for (const auto& d : damaged) EXPECT_FALSE(ParseWave(d.data(), d.size(), w)) << d.size();
}

TEST(WaveParsing, EveryCutBeforeTheSamplesIsRefused) {
  // RIFF header 12, format chunk 24, odd-sized LIST chunk with its pad byte 12, data header 8.
  constexpr size_t kSamplesStart = 56;
  const std::string whole = Wave(2, 8000, 16, 12);
  ASSERT_EQ(whole.size(), kSamplesStart + 12);
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    // A buffer of exactly the cut's size, so a read past it is caught.
    const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    WaveSound w;
    const bool parsed = ParseWave(part.data(), part.size(), w);
    EXPECT_EQ(parsed, cut >= kSamplesStart) << cut;
    if (parsed) {
      EXPECT_EQ(w.samples.size(), (cut - kSamplesStart) / 4 * 4) << cut;
    }
  }
}

TEST_F(SoundTest, ResourceSoundsPlaySynchronouslyOrNot) {
  EXPECT_EQ(waveOutGetNumDevs(), 1u);
  // The installer's main window: resource, synchronous, no default sound.
  EXPECT_TRUE(PlaySound("t_beep", HInstance, SND_RESOURCE | SND_NODEFAULT));
  // The other windows: resource, asynchronous.
  EXPECT_TRUE(PlaySound("T_BEEP", nullptr, SND_RESOURCE | SND_ASYNC));
  ASSERT_EQ(rec_->Plays().size(), 2u);
  EXPECT_EQ(rec_->Plays()[0].source, "T_Beep");
  EXPECT_TRUE(rec_->Plays()[0].sync);
  EXPECT_FALSE(rec_->Plays()[1].sync);
  EXPECT_EQ(rec_->Plays()[0].format.samplesPerSec, 22050u);
  EXPECT_EQ(rec_->Plays()[0].sampleBytes, 441u);
  EXPECT_EQ(rec_->Plays()[0].durationMs, 20u);
}

TEST_F(SoundTest, MissingSoundsPlayTheDefaultUnlessAskedNot) {
  EXPECT_FALSE(PlaySound("A_Fehlt", nullptr, SND_RESOURCE | SND_NODEFAULT));
  EXPECT_TRUE(rec_->Plays().empty());
  EXPECT_FALSE(PlaySound("A_Fehlt", nullptr, SND_RESOURCE | SND_ASYNC));
  ASSERT_EQ(rec_->Plays().size(), 1u);
  EXPECT_EQ(rec_->Plays()[0].source, "<default>");
  EXPECT_FALSE(PlaySound("C:\\fehlt.wav", nullptr, SND_FILENAME | SND_NODEFAULT));
  EXPECT_EQ(rec_->Plays().size(), 1u);
}

TEST_F(SoundTest, NoStopPurgeAndLoop) {
  EXPECT_TRUE(PlaySound("T_Beep", nullptr, SND_RESOURCE | SND_ASYNC | SND_LOOP));
  EXPECT_TRUE(rec_->Plays()[0].loop);
  EXPECT_FALSE(PlaySound("T_Beep", nullptr, SND_RESOURCE | SND_ASYNC | SND_NOSTOP));
  EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));
  EXPECT_EQ(rec_->Stops(), 1);
  EXPECT_TRUE(PlaySound("T_Beep", nullptr, SND_RESOURCE | SND_ASYNC));
  EXPECT_FALSE(PlaySound("T_Beep", nullptr, SND_RESOURCE | SND_ASYNC | SND_NOSTOP));
  now_ += 20;  // the sound has ended
  EXPECT_TRUE(PlaySound("T_Beep", nullptr, SND_RESOURCE | SND_ASYNC | SND_NOSTOP));
  // A synchronous loop plays once.
  EXPECT_TRUE(PlaySound("T_Beep", nullptr, SND_RESOURCE | SND_LOOP));
  EXPECT_FALSE(rec_->Plays().back().loop);
}

TEST_F(SoundTest, FilesAndMemoryImages) {
  std::string w = Wave(1, 11025, 8, 1103);
  WriteHost("c/Sounds/Ding.wav", w);
  EXPECT_TRUE(PlaySound("C:\\sounds\\DING.WAV", nullptr, SND_FILENAME | SND_NODEFAULT));
  EXPECT_TRUE(sndPlaySound("C:\\Sounds\\Ding.wav", SND_ASYNC | SND_NODEFAULT));
  EXPECT_TRUE(PlaySound(w.data(), nullptr, SND_MEMORY | SND_NODEFAULT));
  EXPECT_TRUE(PlaySoundMemory(w.data(), w.size(), SND_NODEFAULT));
  EXPECT_FALSE(PlaySoundMemory(w.data(), 30, SND_NODEFAULT));
  ASSERT_EQ(rec_->Plays().size(), 4u);
  EXPECT_EQ(rec_->Plays()[0].durationMs, 100u);
  EXPECT_EQ(rec_->Plays()[2].source, "<memory>");
}

TEST_F(SoundTest, NoDeviceMeansNothingPlays) {
  rec_->SetDeviceCount(0);
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  EXPECT_FALSE(PlaySound("T_Beep", nullptr, SND_RESOURCE | SND_NODEFAULT));
  EXPECT_FALSE(PlaySound("A_Fehlt", nullptr, SND_RESOURCE));  // not even the default sound
  EXPECT_TRUE(rec_->Plays().empty());
}

TEST_F(SoundTest, SettingChoosesTheBackend) {
  SetAudioBackend(nullptr);
  setenv("KELVARO_AUDIO", "none", 1);
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  SetAudioBackend(nullptr);
  setenv("KELVARO_AUDIO", "record", 1);
  EXPECT_EQ(waveOutGetNumDevs(), 1u);
  EXPECT_NE(dynamic_cast<RecordingAudio*>(&Audio()), nullptr);
  unsetenv("KELVARO_AUDIO");
}

// SDL's own audio: a driver that does not exist gives no device, and the
// calls return false without waiting; the disk driver is a real device that
// writes what plays into a file.
TEST_F(SoundTest, SdlWithoutDeviceReturnsFalse) {
  setenv("SDL_AUDIODRIVER", "kelvaro-no-such-driver", 1);
  SetAudioBackend(MakeSdlAudio());
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  // A start jingle of four seconds: a call that waited for it would show.
  static const std::string jingle = Wave(1, 22050, 16, 177000);
  static const ResourceEntry table[] = {
      {"WAVE", "A_Start", reinterpret_cast<const uint8_t*>(jingle.data()), jingle.size()}};
  RegisterResourceTable(table, 1);
  SetClockSource(nullptr);
  uint64_t before = GetTickCount64();
  EXPECT_FALSE(PlaySound("A_Start", nullptr, SND_RESOURCE | SND_NODEFAULT));
  EXPECT_FALSE(PlaySound("A_Start", nullptr, SND_RESOURCE));
  EXPECT_LT(GetTickCount64() - before, 1000u);
  UnregisterResourceTable(table);
}

TEST_F(SoundTest, SdlPlaysAWaveResourceToItsEnd) {
  std::string out = Host("sdl-audio.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  SetAudioBackend(MakeSdlAudio());
  unsetenv("SDL_AUDIODRIVER");
  if (waveOutGetNumDevs() == 0) GTEST_SKIP() << "SDL has no disk audio driver here";
  SetClockSource(nullptr);
  EXPECT_TRUE(PlaySound("T_Beep", nullptr, SND_RESOURCE | SND_NODEFAULT));
  EXPECT_FALSE(Audio().IsPlaying());
  SetAudioBackend(nullptr);  // closes the device, which flushes the file
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(out, std::ios::binary);
  std::string played((std::istreambuf_iterator<char>(in)), {});
  // The beep's samples reached the device (it may add silence around them).
  const ResourceEntry* r = FindResource("T_Beep", "WAVE");
  WaveSound w;
  ASSERT_TRUE(ParseWave(r->data, r->size, w));
  EXPECT_NE(played.find(std::string(w.samples.begin(), w.samples.begin() + 100)), std::string::npos);
}

}  // namespace
