#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <functional>
#include <string>

// What ShowModal gives for a dialog that a test left open for 10 seconds: it
// is ended then, so a broken test fails instead of hanging.
inline constexpr int kStuck = -4242;

// Runs `dialog` modally and calls `action` once its modal loop runs; returns
// ShowModal's result.
int RunModal(wxDialog& dialog, const std::function<void()>& action);

// Runs `trigger`; when a modal dialog opens meanwhile, calls `action` with it
// (which should end it). Returns whether one opened.
bool WhenModalOpens(const std::function<void()>& trigger,
                    const std::function<void(wxDialog&)>& action);

// Runs queued and idle events.
void FlushEvents();

// Lets the toolkit run its events (timers, paints, queued calls) while
// `busy` holds, for at most 60 seconds.
void WaitWhile(const std::function<bool()>& busy);

// Sends a key as the toolkit first offers it to the dialog (wxEVT_CHAR_HOOK).
void SendCharHook(wxWindow& window, int key_code);

// Clicks `window` with a synthesized press and release at its centre.
void ClickWithMouse(wxWindow& window);

// A label with the line breaks of wrapping turned back into spaces.
std::string Unwrapped(const wxString& label);
