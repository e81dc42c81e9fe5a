// A busy display: reads the whole screen again and again, as screen recorders
// and remote desktops do, until it is stopped or has run for the seconds given.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 60;
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "screen reader: no display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes a;
  XGetWindowAttributes(display, root, &a);
  const time_t end = time(NULL) + (time_t)seconds;
  while (time(NULL) < end) {
    XImage* image = XGetImage(display, root, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (image) XDestroyImage(image);
  }
  XCloseDisplay(display);
  return 0;
}
