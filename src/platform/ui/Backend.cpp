/*
 * Creates the single backend lazily on first use: headless when KELVARO_HEADLESS is set, otherwise
 * the SDL backend, which needs DISPLAY or WAYLAND_DISPLAY. Without a display the process exits
 * with code 1.
 */
#include "platform/ui/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/SdlBackend.h"

namespace plat {

namespace {
TBackend* g_backend = nullptr;
THeadlessBackend* g_headless = nullptr;

// A variable that is unset or "0" counts as off; any other non-empty value counts as on.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0;
}
}  // namespace

TBackend& Backend() {
  if (g_backend) return *g_backend;
  if (Set("KELVARO_HEADLESS")) {
    g_headless = new THeadlessBackend();
    g_backend = g_headless;
    return *g_backend;
  }
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "no display: set DISPLAY, or KELVARO_HEADLESS=1 to run without one\n");
    std::exit(1);
  }
  std::string error;
  g_backend = CreateSdlBackend(error);
  if (!g_backend) {
    std::fprintf(stderr, "cannot open the display: %s\n", error.c_str());
    std::exit(1);
  }
  return *g_backend;
}

bool BackendIsHeadless() { return Backend().IsHeadless(); }

// g_headless stays null unless the headless backend was chosen.
THeadlessBackend* HeadlessBackend() {
  (void)Backend();
  return g_headless;
}

}  // namespace plat
