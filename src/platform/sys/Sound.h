#pragma once
// Sounds: WAVE resources, files and memory images played as PlaySound has it,
// through SDL audio or, for tests, a recording backend. The backend is chosen
// by KELVARO_AUDIO ("sdl", "record" or "none"); by default SDL, or the
// recording backend when KELVARO_HEADLESS is set. Without an output device
// waveOutGetNumDevs is 0 and nothing plays: the calls return false at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/Resources.h"

namespace plat {

constexpr uint32_t SND_SYNC = 0x0000;
constexpr uint32_t SND_ASYNC = 0x0001;
constexpr uint32_t SND_NODEFAULT = 0x0002;
constexpr uint32_t SND_MEMORY = 0x0004;
constexpr uint32_t SND_LOOP = 0x0008;
constexpr uint32_t SND_NOSTOP = 0x0010;
constexpr uint32_t SND_PURGE = 0x0040;
constexpr uint32_t SND_APPLICATION = 0x0080;
constexpr uint32_t SND_NOWAIT = 0x00002000;
constexpr uint32_t SND_ALIAS = 0x00010000;
constexpr uint32_t SND_FILENAME = 0x00020000;
constexpr uint32_t SND_RESOURCE = 0x00040004;

// Play a sound. sound is a resource name (SND_RESOURCE, in module), a WAVE
// image in memory (SND_MEMORY; its length comes from its RIFF header), or a
// file's Windows path (SND_FILENAME, or no source flag). nullptr stops what
// plays. SND_SYNC returns when the sound has ended. A missing sound plays the
// default sound unless SND_NODEFAULT. True when the sound was played.
bool PlaySound(const char* sound, HMODULE module, uint32_t flags);
// A memory image of known length (the safe form of SND_MEMORY).
bool PlaySoundMemory(const void* data, size_t size, uint32_t flags);
bool sndPlaySound(const char* sound, uint32_t flags);
uint32_t waveOutGetNumDevs();

// PCM samples of a WAVE image.
struct WaveFormat {
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
};
struct WaveSound {
  WaveFormat format;
  std::vector<uint8_t> samples;
  uint32_t DurationMs() const;
};
// Parse a RIFF WAVE image of PCM data; false when it is not one.
bool ParseWave(const void* data, size_t size, WaveSound& out);

// Where sounds go.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual uint32_t DeviceCount() = 0;
  // Start a sound (replacing what plays). sync: return when it has ended.
  // source names it (resource name, file path, "<memory>", "<default>").
  virtual bool Play(const WaveSound& sound, std::string_view source, bool sync, bool loop) = 0;
  virtual bool IsPlaying() = 0;
  virtual void Stop() = 0;
};

// One play as the recording backend saw it.
struct RecordedSound {
  std::string source;  // resource name, file path, "<memory>" or "<default>"
  WaveFormat format;
  size_t sampleBytes = 0;
  uint32_t durationMs = 0;
  bool sync = false;
  bool loop = false;
};

// Records plays instead of sounding them; reports deviceCount devices.
class RecordingAudio : public AudioBackend {
 public:
  explicit RecordingAudio(uint32_t deviceCount = 1) : devices_(deviceCount) {}
  uint32_t DeviceCount() override { return devices_; }
  bool Play(const WaveSound& sound, std::string_view source, bool sync, bool loop) override;
  // An asynchronous sound plays until its length has passed on the clock
  // (Clock.h), a looping one until it is stopped.
  bool IsPlaying() override;
  void Stop() override;
  void SetDeviceCount(uint32_t n) { devices_ = n; }
  const std::vector<RecordedSound>& Plays() const { return plays_; }
  void Clear() { plays_.clear(); }
  // How often a playing sound was stopped (purge, or replaced by another).
  int Stops() const { return stops_; }

 private:
  uint32_t devices_;
  bool playing_ = false;
  bool loop_ = false;
  uint64_t endsAt_ = 0;
  int stops_ = 0;
  std::vector<RecordedSound> plays_;
};

// SDL audio; 0 devices when SDL finds none.
std::unique_ptr<AudioBackend> MakeSdlAudio();

// The backend in force (made from KELVARO_AUDIO on first use).
AudioBackend& Audio();
// Install a backend (tests); returns the one it replaced.
std::unique_ptr<AudioBackend> SetAudioBackend(std::unique_ptr<AudioBackend> backend);
// Install a fresh recording backend and return it (owned by the sound layer).
RecordingAudio& UseRecordingAudio(uint32_t deviceCount = 1);

}  // namespace plat
