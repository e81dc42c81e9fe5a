#pragma once
// TWave: plays a WAVE sound from a file or from the program's resources.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/ui/Component.h"

namespace inst {

enum TWhereWave { wwInFile, wwInExe };

enum TWaveOption { woSync, woNoDefault, woLoop, woNoStop };
using TWaveOptions = unsigned;  // a set: bit (1 << option)
constexpr TWaveOptions WaveOptions(std::initializer_list<TWaveOption> options) {
  TWaveOptions set = 0;
  for (TWaveOption o : options) set |= 1u << o;
  return set;
}

class TWave : public plat::TComponent {
 public:
  explicit TWave(plat::TComponent* AOwner);

  TWhereWave WhereWave = wwInFile;
  TWaveOptions Options = WaveOptions({woSync, woNoDefault, woNoStop});

  // Texts of at most 255 characters (the buffers' size); longer ones are cut.
  std::string WaveName() const { return waveName_.data(); }
  void SetWaveName(std::string_view v) { Store(waveName_, v); }
  // Kept for callers that set it; the sounds are always looked up as "WAVE".
  std::string ResourceType() const { return resourceType_.data(); }
  void SetResourceType(std::string_view v) { Store(resourceType_, v); }
  // The sound flags the last Play computed.
  uint16_t PlayFlags() const { return playFlags_; }

  // Plays WaveName; true when the platform reported success. No output device:
  // false. A missing resource (wwInExe): a message box and false.
  bool Play();

 private:
  using Buffer = std::array<char, 256>;
  static void Store(Buffer& buffer, std::string_view v);
  Buffer waveName_{};
  Buffer resourceType_{};
  uint16_t playFlags_ = 0;
};

}  // namespace inst
