// The dialog tests need a toolkit with a display (the test command runs them
// under Xvfb); listing them needs neither.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// A display that is still starting up can refuse the first connection.
bool StartToolkit(char* program) {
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

  if (!StartToolkit(argv[0])) {
    std::fprintf(stderr, "app_tests: cannot start the toolkit (no display? run under xvfb-run)\n");
    return 1;
  }
  wxInitAllImageHandlers();
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
