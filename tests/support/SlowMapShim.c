// Loaded into a window manager: each window it maps appears 1 to 3 ms later
// than it asked, as on a busy desktop, while what it asked before (taking the
// window into its frame, mapping the window inside it) already reached the
// server. The manager does not hold the server meanwhile, as some managers never
// do, so a client's window stays unviewable for those milliseconds after the
// client was told that it is mapped.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void Later(Display* display) {
  XFlush(display);
  struct timespec t = {0, 1000000L + (long)(rand() % 2000000)};
  nanosleep(&t, NULL);
}

int XMapWindow(Display* display, Window w) {
  static int (*real)(Display*, Window);
  if (!real) real = (int (*)(Display*, Window))dlsym(RTLD_NEXT, "XMapWindow");
  Later(display);
  return real(display, w);
}

int XMapRaised(Display* display, Window w) {
  static int (*real)(Display*, Window);
  if (!real) real = (int (*)(Display*, Window))dlsym(RTLD_NEXT, "XMapRaised");
  Later(display);
  return real(display, w);
}

int XGrabServer(Display* display) {
  (void)display;
  return 1;
}

int XUngrabServer(Display* display) {
  (void)display;
  return 1;
}
