/*
 * Turns sound sources into PCM samples and hands them to one process-wide audio backend. PlaySound
 * resolves a resource, a memory image or a file into bytes. ParseWave reads the RIFF WAVE chunks,
 * and Start passes the samples to the backend, which plays a generated beep instead when the bytes
 * are not a usable wave. The backend is made from environment variables on first use, under a
 * mutex. Tests can swap in the recording backend, which logs each play and tracks one playing
 * sound against the tick clock.
 */
#include "platform/sys/Sound.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/base/ByteReader.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileRoutines.h"

namespace plat {
namespace {

// Whether the next four bytes are the chunk name `name`.
bool Named(ByteReader& in, const char (&name)[5]) {
  // An empty span counts as no match, so memcmp never reads through it.
  std::span<const uint8_t> id = in.Bytes(4);
  return !id.empty() && std::memcmp(id.data(), name, 4) == 0;
}

// The mutex guards only creating and replacing the backend, not the calls made on it.
struct AudioState {
  std::mutex mutex;
  std::unique_ptr<AudioBackend> backend;
};

AudioState& A() {
  static AudioState s;
  return s;
}

std::unique_ptr<AudioBackend> MakeFromSettings() {
  // The audio variable wins over the headless one: "record" gives one recorded device, "none"
  // gives zero devices so every play returns false, and "sdl" gives the real backend; a headless
  // value that is non-empty and not "0" picks recording.
  const char* a = std::getenv("KELVARO_AUDIO");
  std::string mode = a ? a : "";
  if (mode == "record") return std::make_unique<RecordingAudio>(1);
  if (mode == "none") return std::make_unique<RecordingAudio>(0);
  if (mode == "sdl") return MakeSdlAudio();
  const char* h = std::getenv("KELVARO_HEADLESS");
  if (h && *h && std::strcmp(h, "0") != 0) return std::make_unique<RecordingAudio>(1);
  return MakeSdlAudio();
}

// The default sound for a sound that is missing: a short soft beep.
const WaveSound& DefaultSound() {
  static const WaveSound beep = [] {
    WaveSound w;
    w.format = {1, 22050, 8};
    // 22050 * 12 / 100 = 2646 one-byte mono samples, 0.12 s at 22050 Hz.
    const int n = 22050 * 12 / 100;
    w.samples.resize(n);
    for (int i = 0; i < n; ++i) {
      // The envelope falls linearly from 1 toward 0, and 8-bit samples are unsigned around 128, so
      // values stay within 68..188.
      double env = 1.0 - static_cast<double>(i) / n;
      w.samples[i] = static_cast<uint8_t>(128 + 60 * env * std::sin(2 * M_PI * 880.0 * i / 22050.0));
    }
    return w;
  }();
  return beep;
}

}  // namespace

uint32_t WaveSound::DurationMs() const {
  // For example, 22050 Hz mono 8-bit is 22050 bytes per second, so the 2646-byte beep lasts 2646 *
  // 1000 / 22050 = 120 ms; a zero field gives 0 instead of dividing by zero.
  uint32_t bytesPerSec = format.samplesPerSec * format.channels * (format.bitsPerSample / 8);
  if (bytesPerSec == 0) return 0;
  // The multiply is 64-bit, so sample buffers over about 4.29 million bytes do not overflow before
  // the division.
  return static_cast<uint32_t>(static_cast<uint64_t>(samples.size()) * 1000 / bytesPerSec);
}

bool ParseWave(const void* data, size_t size, WaveSound& out) {
  ByteReader file(data, size);
  const bool riff = Named(file, "RIFF");
  const uint32_t riffLength = file.U32();
  if (!riff || !Named(file, "WAVE")) return false;
  // The chunks end where the RIFF length says, or where the data does when that is sooner.
  file.Seek(0);
  // A 100-byte buffer claiming a RIFF length of 1000 is read as 100 bytes; Skip(12) then passes
  // "RIFF", its length and "WAVE".
  ByteReader chunks = file.Sub(std::min<size_t>(size, static_cast<size_t>(riffLength) + 8));
  chunks.Skip(12);
  bool haveFmt = false;
  WaveFormat fmt;
  // Each pass needs a full 8-byte chunk header; a trailing fragment ends the loop with false.
  while (chunks.Ok() && chunks.Remaining() >= 8) {
    std::span<const uint8_t> id = chunks.Bytes(4);
    const uint32_t len = chunks.U32();
    const size_t avail = chunks.Remaining();
    if (std::memcmp(id.data(), "fmt ", 4) == 0) {
      if (len < 16 || len > avail) return false;
      ByteReader f = chunks.Sub(len);
      const uint16_t tag = f.U16();
      fmt.channels = f.U16();
      fmt.samplesPerSec = f.U32();
      f.Skip(6);  // byte rate and block alignment follow from the rest
      fmt.bitsPerSample = f.U16();
      // PCM, or the extensible form whose sub-format is PCM.
      bool pcm = tag == 1 || (tag == 0xFFFE && len >= 40 && f.Skip(8) && f.U16() == 1);
      if (!pcm || fmt.channels < 1 || fmt.channels > 8 || fmt.samplesPerSec < 1000 || fmt.samplesPerSec > 192000 ||
          (fmt.bitsPerSample != 8 && fmt.bitsPerSample != 16))
        return false;
      haveFmt = true;
    } else if (std::memcmp(id.data(), "data", 4) == 0) {
      // A data chunk before any fmt chunk has no format to read it by, so the image is refused.
      if (!haveFmt) return false;
      // A data length past the window is cut to what is there and rounded down to whole frames:
      // stereo 16-bit frames are 4 bytes, so 1003 bytes become 1000.
      size_t n = std::min<size_t>(len, avail);
      size_t frame = fmt.channels * (fmt.bitsPerSample / 8);
      n -= n % frame;
      std::span<const uint8_t> samples = chunks.Bytes(n);
      out.format = fmt;
      out.samples.assign(samples.begin(), samples.end());
      // Parsing stops at the first data chunk; later chunks are not read.
      return true;
    } else {
      if (len > avail) return false;
      chunks.Skip(len);
    }
    // An odd-length chunk is followed by one pad byte.
    chunks.Skip(len & 1);  // chunks start on even offsets
  }
  return false;
}

// ---- Recording backend -----------------------------------------------------

bool RecordingAudio::Play(const WaveSound& sound, std::string_view source, bool sync, bool loop) {
  if (devices_ == 0) return false;
  // Replacing a sound still playing counts as a stop.
  if (IsPlaying()) ++stops_;
  RecordedSound r;
  r.source = std::string(source);
  r.format = sound.format;
  r.sampleBytes = sound.samples.size();
  r.durationMs = sound.DurationMs();
  r.sync = sync;
  r.loop = loop;
  plays_.push_back(r);
  // An asynchronous sound plays on by the clock (which tests may drive).
  playing_ = !sync;
  loop_ = loop;
  endsAt_ = GetTickCount64() + r.durationMs;
  return true;
}

bool RecordingAudio::IsPlaying() {
  // The end is found lazily on query; a looping sound plays until Stop.
  if (playing_ && !loop_ && GetTickCount64() >= endsAt_) playing_ = false;
  return playing_;
}

void RecordingAudio::Stop() {
  // A stop counts only when something was playing, so purging silence leaves Stops unchanged.
  if (IsPlaying()) ++stops_;
  playing_ = false;
}

// ---- Selection ---------------------------------------------------------------

AudioBackend& Audio() {
  AudioState& s = A();
  std::lock_guard lock(s.mutex);
  // Creation happens under the lock, so concurrent first calls make one backend.
  if (!s.backend) s.backend = MakeFromSettings();
  return *s.backend;
}

std::unique_ptr<AudioBackend> SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
  AudioState& s = A();
  std::lock_guard lock(s.mutex);
  std::swap(s.backend, backend);
  return backend;
}

RecordingAudio& UseRecordingAudio(uint32_t deviceCount) {
  auto rec = std::make_unique<RecordingAudio>(deviceCount);
  // The sound layer owns the backend, so this reference is good only while it stays installed.
  RecordingAudio& r = *rec;
  SetAudioBackend(std::move(rec));
  return r;
}

// ---- The calls -------------------------------------------------------------

namespace {

bool Start(const WaveSound& w, std::string_view source, uint32_t flags) {
  bool async = flags & SND_ASYNC;
  // Looping needs an asynchronous play; a synchronous one plays once.
  return Audio().Play(w, source, !async, async && (flags & SND_LOOP));
}

bool PlayImage(const uint8_t* data, size_t size, std::string_view source, uint32_t flags) {
  WaveSound w;
  if (ParseWave(data, size, w)) return Start(w, source, flags);
  // Even when the default beep plays, the result is false because the requested sound did not.
  if (!(flags & SND_NODEFAULT)) Start(DefaultSound(), "<default>", flags);
  return false;
}

bool Ready(uint32_t flags) {
  AudioBackend& a = Audio();
  if (a.DeviceCount() == 0) return false;
  if ((flags & SND_NOSTOP) && a.IsPlaying()) return false;
  return true;
}

}  // namespace

bool PlaySound(const char* sound, HMODULE module, uint32_t flags) {
  // Stopping comes before the device check, so a null sound or SND_PURGE returns true even with no
  // devices.
  if (!sound || (flags & SND_PURGE)) {
    Audio().Stop();
    return true;
  }
  if (!Ready(flags)) return false;
  // SND_RESOURCE includes the SND_MEMORY bit, so it is tested whole and first; otherwise a
  // resource request would be taken as a memory image.
  if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    const ResourceEntry* r = FindResource(module, sound, "WAVE");
    if (!r) return PlayImage(nullptr, 0, sound, flags);
    return PlayImage(r->data, r->size, r->name, flags);
  }
  if (flags & SND_MEMORY) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(sound);
    // The image's own header tells its length.
    ByteReader header(p, 8);
    // The size is the RIFF length plus its 8-byte header; an image not starting with RIFF gets
    // size 0 and falls to the default sound.
    size_t size = Named(header, "RIFF") ? static_cast<size_t>(header.U32()) + 8 : 0;
    return PlayImage(p, size, "<memory>", flags);
  }
  std::vector<uint8_t> bytes;
  // An alias is never looked up: bytes stay empty and the call falls to the default sound.
  if (!(flags & SND_ALIAS)) ReadFileBytes(sound, bytes);
  return PlayImage(bytes.data(), bytes.size(), sound, flags);
}

bool PlaySoundMemory(const void* data, size_t size, uint32_t flags) {
  if (!Ready(flags)) return false;
  return PlayImage(static_cast<const uint8_t*>(data), size, "<memory>", flags);
}

bool sndPlaySound(const char* sound, uint32_t flags) {
  // A flag word carrying SND_RESOURCE keeps only its memory bit here, and SND_FILENAME is dropped.
  constexpr uint32_t kAllowed = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP;
  return PlaySound(sound, nullptr, flags & kAllowed);
}

uint32_t waveOutGetNumDevs() { return Audio().DeviceCount(); }

}  // namespace plat
