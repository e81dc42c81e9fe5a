/*
 * Turns a named BITMAP resource of the program into a bitmap object, empty when it is missing or
 * unreadable.
 */
#include "windowkit/FormPictures.h"

#include <exception>

#include "platform/gfx/Bitmap.h"
#include "platform/sys/Resources.h"

namespace windowkit {

std::unique_ptr<plat::TBitmap> ResourceBitmap(std::string_view name) {
  auto bitmap = std::make_unique<plat::TBitmap>();
  if (const plat::ResourceEntry* res = plat::FindResource(plat::HInstance, name, "BITMAP")) {
    try {
      bitmap->LoadFromBytes(res->data, res->size);
    } catch (const std::exception&) {
      // A fresh bitmap replaces the one whose load threw, so callers get an empty picture instead
      // of an exception.
      bitmap = std::make_unique<plat::TBitmap>();
    }
  }
  return bitmap;
}

}  // namespace windowkit
