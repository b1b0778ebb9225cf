#pragma once

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>

// A shown top-level window to put controls in, destroyed after the test.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  wxFrame* frame_ = nullptr;
};

// Runs the events queued so far (posted commands, pending deletions).
void FlushEvents();

// Sends a synthesized mouse event straight to `window`'s handlers.
void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool left_down = false);
// Sends a synthesized key event straight to `window`'s handlers.
void SendKey(wxWindow* window, wxEventType type, int key_code);

// The colour of the pixel at (x, y) of `image`.
wxColour PixelAt(const wxImage& image, int x, int y);
// "#rrggbb", for readable failures.
std::string Hex(const wxColour& colour);
