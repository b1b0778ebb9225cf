#pragma once

namespace kestrin::testing {

// Makes a failed wxWidgets assertion fail the running test, with the assertion's file,
// line, condition and message on stderr. The toolkit's own handler would show a message
// box, which nobody answers in a test run, and under Wine a second assertion while that box
// is up stops the program with a breakpoint and no word of either.
void FailTestsOnToolkitAsserts();

}  // namespace kestrin::testing
