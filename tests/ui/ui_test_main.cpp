// The desktop tests need a toolkit with a display (the test command runs
// them under Xvfb); listing the tests needs neither.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "support/toolkit_asserts.h"

#ifdef __WXGTK__
// Last: it defines macros such as None and Bool.
#include <X11/Xlib.h>
#endif

namespace {

#ifdef __WXGTK__
// Xvfb resets when its last client leaves and refuses connections while it
// does, which happens between two test processes. Connect with retries and
// hold that connection while the toolkit opens its own, so the server cannot
// reset under it.
Display* HoldDisplay() {
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (Display* display = XOpenDisplay(nullptr)) return display;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return nullptr;
}
void LetGo(Display* display) { XCloseDisplay(display); }
#else
// Windows always has its display: nothing to hold.
using Display = int;
Display* HoldDisplay() {
  static int held = 0;
  return &held;
}
void LetGo(Display*) {}
#endif

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  kestrin::testing::FailTestsOnToolkitAsserts();

  // Toolkit errors go to stderr: there is no window to show them in.
  delete wxLog::SetActiveTarget(new wxLogStderr());
  wxApp::SetInstance(new wxApp());
  int wx_argc = 1;
  char* wx_argv[] = {argv[0], nullptr};
  Display* held = HoldDisplay();
  if (held == nullptr || !wxEntryStart(wx_argc, wx_argv)) {
    wxLog::FlushActive();
    std::fprintf(stderr, "ui_tests: cannot start the toolkit (no display? run under xvfb-run)\n");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  LetGo(held);
  return result;
}
