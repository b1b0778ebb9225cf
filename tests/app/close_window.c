/* Waits for a top-level window of process PID with the given title and asks
   it to close, as a window manager's close box does (WM_DELETE_WINDOW); with
   --find, prints the window's id instead. The process id keeps other programs'
   windows of the same title on a shared display out of it.
     close_window [--find] PID TITLE [SECONDS]
   Exit status 0 when the window was found, 1 when none appeared. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int HasTitle(Display* display, Window window, const char* title) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* value = NULL;
  int same = 0;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &value) == Success &&
      value != NULL) {
    same = strcmp((const char*)value, title) == 0;
    XFree(value);
    if (same) return 1;
  }
  char* name = NULL;
  if (XFetchName(display, window, &name) && name != NULL) {
    same = strcmp(name, title) == 0;
    XFree(name);
  }
  return same;
}

static int HasPid(Display* display, Window window, long pid) {
  Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* value = NULL;
  int same = 0;
  if (XGetWindowProperty(display, window, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &value) == Success &&
      value != NULL) {
    same = count == 1 && *(const long*)value == pid;
    XFree(value);
  }
  return same;
}

/* Other programs on a shared display open and close windows while the tree
   is walked: a window gone between the listing and the question about it is
   passed over, not the end of the program (Xlib's default handler exits). */
static int IgnoreVanishedWindow(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

static Window Find(Display* display, Window parent, long pid, const char* title) {
  Window root, up, *children = NULL;
  unsigned int count = 0;
  Window found = None;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    if (HasTitle(display, children[i], title) && HasPid(display, children[i], pid)) {
      found = children[i];
    } else {
      found = Find(display, children[i], pid, title);
    }
  }
  if (children != NULL) XFree(children);
  return found;
}

int main(int argc, char** argv) {
  const int find_only = argc > 1 && strcmp(argv[1], "--find") == 0;
  if (find_only) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    fprintf(stderr, "usage: close_window [--find] PID TITLE [SECONDS]\n");
    return 2;
  }
  const long pid = atol(argv[1]);
  const char* title = argv[2];
  const int tenths = (argc > 3 ? atoi(argv[3]) : 10) * 10;
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "close_window: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreVanishedWindow);
  Window window = None;
  for (int i = 0; i < tenths && window == None; ++i) {
    window = Find(display, DefaultRootWindow(display), pid, title);
    if (window == None) usleep(100000);
  }
  if (window == None) {
    fprintf(stderr, "close_window: no window \"%s\" of process %ld appeared\n", title, pid);
    XCloseDisplay(display);
    return 1;
  }
  if (find_only) {
    printf("0x%lx\n", (unsigned long)window);
    XCloseDisplay(display);
    return 0;
  }
  /* Give the program a moment to finish showing its dialog. */
  usleep(500000);
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}
