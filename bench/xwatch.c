/* Watches an X server for bench/measure.sh.
 *
 *   xwatch first <program> [args...]
 *       Starts the program (same working directory) and polls the screen until
 *       any pixel is not black. Prints "<pid> <milliseconds from exec to the
 *       first non-black pixel>" and leaves the program running.
 *   xwatch frames <window id> <seconds>
 *       Counts the drawing requests that land on the window (X Damage events,
 *       one batch per presented frame) for that long and prints frames per
 *       second, or "-" when the server has no Damage extension.
 *
 * Built by measure.sh: cc -O2 bench/xwatch.c -lX11 -ldl
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int watch_first(int argc, char **argv) {
  Display *d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "xwatch: cannot open the display\n"); return 1; }
  Window root = DefaultRootWindow(d);
  XWindowAttributes ra;
  XGetWindowAttributes(d, root, &ra);
  fflush(stdout);
  double start = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    /* The program writes to our standard error, so a caller reading our
       output is not held open by it. */
    dup2(2, 1);
    close(ConnectionNumber(d));
    execvp(argv[0], argv);
    _exit(127);
  }
  (void)argc;
  for (;;) {
    double t = now_ms();
    if (t - start > 20000) { printf("%d -\n", (int)pid); return 2; }
    XImage *img = XGetImage(d, root, 0, 0, (unsigned)ra.width, (unsigned)ra.height, AllPlanes, ZPixmap);
    int lit = 0;
    if (img) {
      for (int y = 0; y < img->height && !lit; y += 2) {
        const unsigned char *row = (const unsigned char *)img->data + (size_t)y * (size_t)img->bytes_per_line;
        for (int x = 0; x < img->bytes_per_line; ++x)
          if (row[x] > 8 && (x % 4) != 3) { lit = 1; break; }
      }
      XDestroyImage(img);
    }
    if (lit) {
      printf("%d %.1f\n", (int)pid, now_ms() - start);
      fflush(stdout);
      return 0;
    }
  }
}

/* The few Damage declarations needed, so that no extension headers are required. */
typedef XID Damage;
typedef struct {
  int type;
  unsigned long serial;
  Bool send_event;
  Display *display;
  Drawable drawable;
  Damage damage;
  int level;
  Bool more;
  Time timestamp;
  XRectangle area;
  XRectangle geometry;
} TDamageNotify;

static int watch_frames(const char *window, double seconds) {
  Display *d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "xwatch: cannot open the display\n"); return 1; }
  void *lib = dlopen("libXdamage.so.1", RTLD_NOW);
  Bool (*query)(Display *, int *, int *) = lib ? (Bool (*)(Display *, int *, int *))dlsym(lib, "XDamageQueryExtension") : NULL;
  Damage (*create)(Display *, Drawable, int) = lib ? (Damage (*)(Display *, Drawable, int))dlsym(lib, "XDamageCreate") : NULL;
  int event_base = 0, error_base = 0;
  if (!query || !create || !query(d, &event_base, &error_base)) { printf("-\n"); return 0; }
  Window w = (Window)strtoul(window, NULL, 0);
  create(d, w, 0 /* raw rectangles */);
  XSync(d, False);
  long batches = 0;
  double start = now_ms();
  while (now_ms() - start < seconds * 1000.0) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == event_base && !((TDamageNotify *)&e)->more) ++batches;
    }
    usleep(1000);
  }
  printf("%.1f\n", batches / ((now_ms() - start) / 1000.0));
  return 0;
}

int main(int argc, char **argv) {
  if (argc >= 3 && strcmp(argv[1], "first") == 0) return watch_first(argc - 2, argv + 2);
  if (argc == 4 && strcmp(argv[1], "frames") == 0) return watch_frames(argv[2], atof(argv[3]));
  fprintf(stderr, "usage: xwatch first <program> [args...] | xwatch frames <window> <seconds>\n");
  return 1;
}
