#pragma once
// The simulated screen: its colour depth (KELVARO_SCREEN_BITS: 24 by default, 8 or 4
// to exercise the palette paths; 1..4 count as 4, 5..8 as 8, above as 24) and size
// (KELVARO_SCREEN_SIZE as WIDTHxHEIGHT, default 1024x768). Read once; tests may override.
namespace plat {

int ScreenBits();
int ScreenWidth();
int ScreenHeight();
// For tests: replaces the depth (0 goes back to the setting) and resets the system palette.
void SetScreenBitsForTesting(int bits);

}  // namespace plat
