/* Starts a program and ends as soon as it has put a window on the screen:
 * the first top-level window mapped on the X display (run it on a display of
 * its own, with no window manager). The program is then stopped. Exit status
 * 0 when a window came, 1 when the program ended first or none came in 60 s,
 * 2 for a wrong command line. With hyperfine, its run time is the program's
 * start-up, up to its first window.
 *   first_window PROGRAM [ARGUMENT...] */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <sys/select.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: first_window PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "first_window: no X display\n");
    return 2;
  }
  /* Hear of every window mapped on the root before the program starts. */
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  const int fd = ConnectionNumber(display);
  for (int waited = 0; waited < 600; ++waited) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) {
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
        XCloseDisplay(display);
        return 0;
      }
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    struct timeval tick = {0, 100000};
    select(fd + 1, &readable, NULL, NULL, &tick);
    if (waitpid(child, NULL, WNOHANG) == child) {
      fprintf(stderr, "first_window: %s ended before it showed a window\n", argv[1]);
      return 1;
    }
  }
  kill(child, SIGKILL);
  waitpid(child, NULL, 0);
  fprintf(stderr, "first_window: %s showed no window in 60 s\n", argv[1]);
  return 1;
}
