#pragma once
// Colours written in a document: one of the sixteen colour names or a
// hexadecimal red-green-blue value with or without "#".
#include <string>

#include "platform/gfx/Color.h"

namespace hv {

// True with Color set when S names a colour or holds a hexadecimal value.
// A leading "#" is removed from S, as later readers of the text expect.
bool ParseColorValue(std::string& S, plat::TColor& Color);

}  // namespace hv
