/*
 * Plays a WAVE sound named by WaveName, either as a file path or as a resource of the program,
 * with flags built from Options; the text setters cut their input to fit a fixed buffer.
 */
#include "installer/ResWave.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/Resources.h"
#include "platform/sys/Sound.h"
#include "platform/ui/Application.h"

namespace inst {

TWave::TWave(plat::TComponent* AOwner) : plat::TComponent(AOwner) {
  SetWaveName("");
  SetResourceType("WAVE");
}

void TWave::Store(Buffer& buffer, std::string_view v) {
  // Room is left for the NUL, so a 300-character text keeps 255 characters.
  const size_t n = std::min(v.size(), buffer.size() - 1);
  std::memcpy(buffer.data(), v.data(), n);
  buffer[n] = '\0';
}

bool TWave::Play() {
  if (plat::waveOutGetNumDevs() == 0) return false;
  playFlags_ = 0;
  // Without woSync the call returns before the sound ends.
  if (!(Options & (1u << woSync))) playFlags_ |= plat::SND_ASYNC;
  if (Options & (1u << woNoDefault)) playFlags_ |= plat::SND_NODEFAULT;
  if (Options & (1u << woLoop)) playFlags_ |= plat::SND_LOOP;
  if (Options & (1u << woNoStop)) playFlags_ |= plat::SND_NOSTOP;

  if (WhereWave == wwInFile) return plat::PlaySound(waveName_.data(), nullptr, playFlags_);

  if (!plat::FindResource(plat::HInstance, waveName_.data(), "WAVE")) {
    plat::MessageBox(0, "WAVE resource not found!", "Error", plat::MB_ICONERROR);
    return false;
  }
  return plat::PlaySound(waveName_.data(), plat::HInstance, playFlags_ | plat::SND_RESOURCE);
}

}  // namespace inst
