// The dialog tests need a toolkit with a display (the test command runs them
// under Xvfb); listing them needs neither.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#ifdef __WXGTK__
// After the wx headers: Xlib defines macros that clash with their names.
#include <X11/Xlib.h>
#endif

#include <chrono>
#include <cstdio>
#include <thread>

#include "support/toolkit_asserts.h"

namespace {

// Under a busy test run the display can refuse a connection for a moment.
// GTK does not recover from a failed first start (a second one "succeeds"
// with no display at all), so wait for the display before starting it.
// Windows always has its display.
bool WaitForDisplay() {
#ifdef __WXGTK__
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (Display* display = XOpenDisplay(nullptr); display != nullptr) {
      XCloseDisplay(display);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
#else
  return true;
#endif
}

bool StartToolkit(char* program) {
  if (!WaitForDisplay()) return false;
  // Why a start failed goes to stderr: a message box needs the display that
  // may be missing.
  delete wxLog::SetActiveTarget(new wxLogStderr());
  for (int attempt = 0; attempt < 5; ++attempt) {
    wxApp::SetInstance(new wxApp());
    int argc = 1;
    char* argv[] = {program, nullptr};
    if (wxEntryStart(argc, argv)) return true;
    wxLog::FlushActive();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  kestrin::testing::FailTestsOnToolkitAsserts();

  if (!StartToolkit(argv[0])) {
    std::fprintf(stderr, "app_tests: cannot start the toolkit (no display? run under xvfb-run)\n");
    return 1;
  }
  wxInitAllImageHandlers();
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
