#pragma once

class wxWindow;

namespace kestrin::testing {

// Lets the toolkit deliver focus changes until `expected` has the focus, for ten seconds
// at most, then the events queued behind them, and returns the window that has the focus. The
// display server tells of a focus change when it gets to it, which on a busy machine takes longer
// than any fixed number of rounds of events.
wxWindow* FocusOnceAt(const wxWindow* expected);

}  // namespace kestrin::testing
