#pragma once
// PNG output of any surface (and reading PNG back into a 32-bit surface, which the
// tests use to compare pictures).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Dc.h"
#include "platform/gfx/Surface.h"

namespace plat {

class TBitmap;

// Writes 8-bit RGB; false when the file cannot be written.
bool SavePng(const Surface& S, const std::string& Path);
bool SavePng(TBitmap& B, const std::string& Path);
bool SavePng(HDC Dc, const std::string& Path);  // the context's selected bitmap
std::vector<uint8_t> EncodePng(const Surface& S);
// Null when the file is missing or not a PNG.
std::unique_ptr<Surface> LoadPng(const std::string& Path);

}  // namespace plat
