#pragma once
// The forms' stored pictures: bitmaps of the program's BITMAP resources.
#include <memory>
#include <string_view>

namespace plat {
class TBitmap;
}

namespace windowkit {

// The BITMAP resource of that name; an empty bitmap when the program has no
// such resource or it is not a bitmap.
std::unique_ptr<plat::TBitmap> ResourceBitmap(std::string_view name);

}  // namespace windowkit
