// Sounds through SDL audio: one output device opened in the format of the
// sound, fed from the sound's samples by SDL's audio callback.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/sys/Sound.h"

namespace plat {
namespace {

class SdlAudio : public AudioBackend {
 public:
  SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) inited_ = true;
  }
  ~SdlAudio() override {
    if (device_) SDL_CloseAudioDevice(device_);
    if (inited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  uint32_t DeviceCount() override {
    if (!inited_) return 0;
    int n = SDL_GetNumAudioDevices(0);
    // A driver that only has its default device cannot list it, but it is there.
    if (n < 0) n = SDL_GetCurrentAudioDriver() ? 1 : 0;
    return static_cast<uint32_t>(n);
  }

  bool Play(const WaveSound& sound, std::string_view, bool sync, bool loop) override {
    if (!inited_ || sound.samples.empty()) return false;
    if (!Open(sound.format)) return false;
    SDL_LockAudioDevice(device_);
    samples_ = sound.samples;
    pos_ = 0;
    loop_ = loop;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    if (!sync) return true;
    // Wait for the end, with a margin for the device's own buffer; never
    // longer than the sound and two seconds of the host's own clock (the
    // program's clock may be a test's, standing still).
    auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(sound.DurationMs() + 2000);
    while (IsPlaying() && std::chrono::steady_clock::now() < limit) SDL_Delay(5);
    SDL_Delay(static_cast<Uint32>(1000 * obtained_.samples / std::max(1, obtained_.freq)));
    return true;
  }

  bool IsPlaying() override {
    if (!device_) return false;
    SDL_LockAudioDevice(device_);
    bool playing = pos_ < samples_.size();
    SDL_UnlockAudioDevice(device_);
    return playing;
  }

  void Stop() override {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    samples_.clear();
    pos_ = 0;
    loop_ = false;
    SDL_UnlockAudioDevice(device_);
  }

 private:
  bool Open(const WaveFormat& f) {
    if (device_ && f.channels == format_.channels && f.samplesPerSec == format_.samplesPerSec &&
        f.bitsPerSample == format_.bitsPerSample)
      return true;
    if (device_) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = static_cast<int>(f.samplesPerSec);
    want.format = f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(f.channels);
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &obtained_, 0);
    if (!device_) return false;
    format_ = f;
    silence_ = obtained_.silence;
    return true;
  }

  static void Callback(void* self, Uint8* out, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    size_t want = static_cast<size_t>(len);
    size_t done = 0;
    while (done < want && a->pos_ < a->samples_.size()) {
      size_t n = std::min(want - done, a->samples_.size() - a->pos_);
      std::memcpy(out + done, a->samples_.data() + a->pos_, n);
      done += n;
      a->pos_ += n;
      if (a->pos_ >= a->samples_.size() && a->loop_) a->pos_ = 0;
    }
    if (done < want) std::memset(out + done, a->silence_, want - done);
  }

  bool inited_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec obtained_{};
  WaveFormat format_;
  Uint8 silence_ = 0;
  std::vector<uint8_t> samples_;
  size_t pos_ = 0;
  bool loop_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudio() { return std::make_unique<SdlAudio>(); }

}  // namespace plat
