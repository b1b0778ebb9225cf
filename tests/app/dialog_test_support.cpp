#include "dialog_test_support.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <memory>
#include <optional>

namespace {

// Calls `tick` every 20 ms until it returns true.
class Poller : public wxTimer {
 public:
  explicit Poller(std::function<bool()> tick) : m_tick(std::move(tick)) { Start(20); }
  void Notify() override {
    // Windows delivers the timer again while a tick waits in an event loop
    // (WaitWhile): the second tick would act a second time (a second click
    // of the same button, which is Cancel). GTK never nests a timer's call.
    if (m_ticking) return;
    m_ticking = true;
    const bool done = m_tick();
    m_ticking = false;
    if (done) Stop();
  }

 private:
  std::function<bool()> m_tick;
  bool m_ticking = false;
};

// Ends every modal dialog that is still open when it fires.
class Watchdog : public wxTimer {
 public:
  Watchdog() { StartOnce(10000); }
  void Notify() override {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog != nullptr && dialog->IsModal()) dialog->EndModal(kStuck);
    }
  }
};

wxDialog* OpenModalDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog != nullptr && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

}  // namespace

int RunModal(wxDialog& dialog, const std::function<void()>& action) {
  Watchdog watchdog;
  Poller poller([&dialog, &action] {
    if (!dialog.IsModal()) return false;
    action();
    return true;
  });
  return dialog.ShowModal();
}

bool WhenModalOpens(const std::function<void()>& trigger,
                    const std::function<void(wxDialog&)>& action) {
  bool opened = false;
  Watchdog watchdog;
  Poller poller([&opened, &action] {
    wxDialog* dialog = OpenModalDialog();
    if (dialog == nullptr) return false;
    opened = true;
    action(*dialog);
    return true;
  });
  trigger();
  return opened;
}

void FlushEvents() {
  if (wxTheApp == nullptr) return;
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

void WaitWhile(const std::function<bool()>& busy) {
  // The wait is an event loop's, not a sleep: Windows makes a timer's
  // messages only for a thread that waits for messages (Wine, at least).
  // Inside a running loop (a modal dialog's) that loop waits: a loop of our
  // own made active there would take its place, and the dialog's EndModal
  // would then find its loop not running and leave it running for good.
  std::optional<wxEventLoop> own;
  std::optional<wxEventLoopActivator> activator;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop == nullptr) {
    loop = &own.emplace();
    activator.emplace(loop);
  }
  const wxLongLong start = wxGetLocalTimeMillis();
  while (busy() && wxGetLocalTimeMillis() - start < 60000) {
    wxTheApp->Yield(true);
    FlushEvents();
    loop->DispatchTimeout(2);
  }
}

void SendCharHook(wxWindow& window, int key_code) {
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.m_keyCode = key_code;
  event.SetEventObject(&window);
  event.SetId(window.GetId());
  window.GetEventHandler()->ProcessEvent(event);
}

void ClickWithMouse(wxWindow& window) {
  const wxPoint centre(window.GetClientSize().x / 2, window.GetClientSize().y / 2);
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetPosition(centre);
    event.SetLeftDown(type == wxEVT_LEFT_DOWN);
    event.SetEventObject(&window);
    event.SetId(window.GetId());
    window.GetEventHandler()->ProcessEvent(event);
  }
}

std::string Unwrapped(const wxString& label) {
  wxString text = label;
  text.Replace("\n", " ");
  return text.utf8_string();
}
