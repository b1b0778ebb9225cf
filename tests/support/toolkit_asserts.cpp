/*
 * Turns a failed wxWidgets assertion into a failure of the running GoogleTest test. Once the
 * handler is installed, the toolkit calls it with the assertion's place and text.
 */
#include "support/toolkit_asserts.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <string>

namespace kestrin::testing {
namespace {

void FailTheTest(const wxString& file, int line, const wxString& function,
                 const wxString& condition, const wxString& message) {
  const std::string where = file.utf8_string();
  std::fprintf(stderr, "wxWidgets assertion failed at %s:%d in %s(): %s%s%s\n", where.c_str(), line,
               function.utf8_str().data(), condition.utf8_str().data(), message.empty() ? "" : ": ",
               message.utf8_str().data());
  std::fflush(stderr);
  // Records a failure without leaving the function, so the handler returns and the toolkit code
  // that asserted carries on.
  ADD_FAILURE_AT(where.c_str(), line) << "wxWidgets assertion " << condition.utf8_string() << " in "
                                      << function.utf8_string() << "(): " << message.utf8_string();
}

}  // namespace

void FailTestsOnToolkitAsserts() { wxSetAssertHandler(FailTheTest); }

}  // namespace kestrin::testing
