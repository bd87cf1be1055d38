/* floor_xlib.c: the least a program can do to show a 1135 x 512 window: Xlib, one window,
 * cleared to a colour by the server. A floor for start-up figures. */
#include <X11/Xlib.h>

int main(void) {
  Display *dpy = XOpenDisplay(0);
  if (!dpy) return 1;
  int screen = DefaultScreen(dpy);
  Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, 1135, 512, 0, 0, 0xF0F0F0);
  XStoreName(dpy, w, "floor");
  XSelectInput(dpy, w, ExposureMask);
  XMapWindow(dpy, w);
  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
  }
}
