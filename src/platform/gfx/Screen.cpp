/*
 * Gives the simulated screen's colour depth and size, each read from the environment once on first
 * query and kept in function-local statics. A test override of the depth takes precedence over the
 * kept setting, and setting it resets the system palette.
 */
#include "platform/gfx/Screen.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

void ResetSystemPalette();  // Palette.cpp

namespace {
// An unset variable gives 24. Non-numeric text parses as 0 and also gives 24. For example, 2
// becomes 4, 6 becomes 8, 16 stays 16 and 40 becomes 32.
int ParseBits() {
  const char* v = std::getenv("KELVARO_SCREEN_BITS");
  int bits = v ? std::atoi(v) : 24;
  if (bits <= 0) return 24;
  if (bits <= 4) return 4;
  if (bits <= 8) return 8;
  if (bits > 32) return 32;
  return bits;
}
int gOverride = 0;
struct ScreenSize {
  int w = 1024, h = 768;
  ScreenSize() {
    if (const char* v = std::getenv("KELVARO_SCREEN_SIZE")) {
      int a = 0, b = 0;
      if (std::sscanf(v, "%dx%d", &a, &b) == 2 && a > 0 && b > 0 && a <= 16384 && b <= 16384) {
        w = a;
        h = b;
      }
    }
  }
};
const ScreenSize& Size() {
  static ScreenSize s;
  return s;
}
}  // namespace

int ScreenBits() {
  static int setting = ParseBits();
  return gOverride ? gOverride : setting;
}
int ScreenWidth() { return Size().w; }
int ScreenHeight() { return Size().h; }

void SetScreenBitsForTesting(int bits) {
  // Rounds the same way as ParseBits below 9 bits, but leaves larger values as given; 0 or less
  // clears the override.
  gOverride = bits <= 0 ? 0 : bits <= 4 ? 4 : bits <= 8 ? 8 : bits;
  ResetSystemPalette();
}

}  // namespace plat
