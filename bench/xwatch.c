/* xwatch.c: starts a program and reports, from X events, when its windows appear and paint.
 *
 *   xwatch [-n WINDOWS] PROGRAM [ARG...]
 *
 * Needs an X server without a window manager, so that top-level windows are children of the
 * root. Prints one line per event, milliseconds since the program was executed:
 *   map N <ms>     the Nth top-level window was mapped
 *   paint N <ms>   its first drawing (the first Damage report on it)
 * and "pid <pid>" first. Stops once WINDOWS windows (default 2) have painted, or after 20 s;
 * the program is left running for the caller. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv) {
  int wanted = 2, first = 1;
  if (argc > 2 && argv[1][0] == '-' && argv[1][1] == 'n') {
    wanted = atoi(argv[2]);
    first = 3;
  }
  if (argc <= first || wanted < 1 || wanted > 2) {
    fprintf(stderr, "usage: xwatch [-n 1|2] PROGRAM [ARG...]\n");
    return 2;
  }
  Display *dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "xwatch: cannot open display\n");
    return 1;
  }
  int damage_event, damage_error;
  if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
    fprintf(stderr, "xwatch: no DAMAGE extension\n");
    return 1;
  }
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  double start = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    /* The program must not hold our output open: whoever reads it would wait for its end. */
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp(argv[first], argv + first);
    _exit(127);
  }
  printf("pid %d\n", (int)pid);
  fflush(stdout);

  Window windows[2] = {0, 0};
  int painted[2] = {0, 0};
  int mapped = 0;
  while (!painted[wanted - 1] && now_ms() - start < 20000) {
    if (!XPending(dpy)) {
      struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, 100);
      continue;
    }
    XEvent e;
    XNextEvent(dpy, &e);
    double t = now_ms() - start;
    if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect && mapped < 2) {
      windows[mapped] = e.xmap.window;
      XDamageCreate(dpy, e.xmap.window, XDamageReportNonEmpty);
      printf("map %d %.1f\n", mapped + 1, t);
      fflush(stdout);
      ++mapped;
    } else if (e.type == damage_event + XDamageNotify) {
      XDamageNotifyEvent *d = (XDamageNotifyEvent *)&e;
      for (int i = 0; i < 2; ++i) {
        if (d->drawable == windows[i] && !painted[i]) {
          painted[i] = 1;
          printf("paint %d %.1f\n", i + 1, t);
          fflush(stdout);
        }
      }
      XDamageSubtract(dpy, d->damage, None, None);
    }
  }
  XCloseDisplay(dpy);
  return painted[wanted - 1] ? 0 : 1;
}
