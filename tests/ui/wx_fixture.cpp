/*
 * Gives each desktop test its own shown frame, and helpers that pass made-up events directly to a
 * window's handlers, which run before the helper returns. TearDown flushes after deleting the
 * frame, so events still queued are handled before the next test.
 */
#include "wx_fixture.h"

#include <wx/app.h>
#include <wx/event.h>

void WindowTest::SetUp() {
  frame_ = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(0, 0), wxSize(600, 400));
  frame_->Show();
}

void WindowTest::TearDown() {
  // Takes the child controls along, so tests do not delete them.
  delete frame_;
  frame_ = nullptr;
  FlushEvents();
}

void FlushEvents() {
  if (wxTheApp == nullptr) return;
  wxTheApp->ProcessPendingEvents();
}

void SendMouse(wxWindow* window, wxEventType type, int x, int y, bool left_down) {
  wxMouseEvent event(type);
  event.SetPosition(wxPoint(x, y));
  event.SetLeftDown(left_down);
  event.SetEventObject(window);
  event.SetId(window->GetId());
  window->GetEventHandler()->ProcessEvent(event);
}

void SendKey(wxWindow* window, wxEventType type, int key_code) {
  wxKeyEvent event(type);
  event.m_keyCode = key_code;
  event.SetEventObject(window);
  event.SetId(window->GetId());
  window->GetEventHandler()->ProcessEvent(event);
}

wxColour PixelAt(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

std::string Hex(const wxColour& colour) {
  return colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
}
