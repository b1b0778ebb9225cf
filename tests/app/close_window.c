/* Waits for a top-level window with the given title and asks it to close, as
   a window manager's close box does (WM_DELETE_WINDOW).
     close_window TITLE [SECONDS]
   Exit status 0 when the request was sent, 1 when no such window appeared. */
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

static Window Find(Display* display, Window parent, const char* title) {
  Window root, up, *children = NULL;
  unsigned int count = 0;
  Window found = None;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    if (HasTitle(display, children[i], title)) {
      found = children[i];
    } else {
      found = Find(display, children[i], title);
    }
  }
  if (children != NULL) XFree(children);
  return found;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: close_window TITLE [SECONDS]\n");
    return 2;
  }
  const int tenths = (argc > 2 ? atoi(argv[2]) : 10) * 10;
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "close_window: cannot open the display\n");
    return 1;
  }
  Window window = None;
  for (int i = 0; i < tenths && window == None; ++i) {
    window = Find(display, DefaultRootWindow(display), argv[1]);
    if (window == None) usleep(100000);
  }
  if (window == None) {
    fprintf(stderr, "close_window: no window \"%s\" appeared\n", argv[1]);
    XCloseDisplay(display);
    return 1;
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
