/*
 * Plays the click from the program's sound resource, asynchronously.
 */
#include "windowkit/ClickSound.h"

#include "platform/sys/Resources.h"
#include "platform/sys/Sound.h"

namespace windowkit {

void PlayClickSound() {
  plat::PlaySound("A_Click", plat::HInstance, plat::SND_RESOURCE | plat::SND_ASYNC);
}

}  // namespace windowkit
