// Outside files the system layer reads: shell links and WAVE images.
#include <cstddef>
#include <cstdint>

#include "platform/sys/ShellLink.h"
#include "platform/sys/Sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::ShellLinkObject link;
  if (plat::SUCCEEDED(link.Parse(data, size))) {
    int index = 0;
    (void)link.GetIconLocation(index, 260);
    (void)link.Serialize();
  }
  plat::WaveSound wave;
  if (plat::ParseWave(data, size, wave)) (void)wave.DurationMs();
  return 0;
}
