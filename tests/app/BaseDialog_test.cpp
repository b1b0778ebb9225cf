// The base dialog's endings and its idle-time update of controls.
#include "ui/BaseDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/KestrinDlg.h"
#include "app/kestrin_templates.h"
#include "dialog_test_support.h"

namespace {

// A base dialog on the about box's template whose saving exchange can fail.
class ExchangeDlg : public CBaseDialog {
 public:
  ExchangeDlg() : CBaseDialog(AboutDialogTemplate(), nullptr) {}
  bool save_succeeds = true;
  int saves = 0;

 protected:
  // Loading succeeds whatever `save_succeeds` says and is not counted, so `saves` holds just the
  // attempts to save.
  bool DoDataExchange(bool saving) override {
    if (saving) ++saves;
    return !saving || save_succeeds;
  }
};

TEST(base_dialog, ok_saves_the_controls_and_ends_with_ok) {
  ExchangeDlg dialog;
  EXPECT_EQ(RunModal(dialog, [&] { dialog.OnOK(); }), wxID_OK);
  EXPECT_EQ(dialog.saves, 1);
}

TEST(base_dialog, ok_stays_open_when_saving_the_controls_fails) {
  ExchangeDlg dialog;
  dialog.save_succeeds = false;
  bool open_after_ok = false;
  const int result = RunModal(dialog, [&] {
    dialog.OnOK();
    open_after_ok = dialog.IsModal();
    // The refused OK leaves the modal loop running, so the test must end it. The count staying at
    // 1 also shows that cancelling does not save.
    dialog.OnCancel();
  });
  EXPECT_TRUE(open_after_ok);
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(dialog.saves, 1);
}

TEST(base_dialog, the_ok_button_goes_through_on_ok) {
  ExchangeDlg dialog;
  // A refused save makes the route visible: a click that ended the dialog without OnOK would leave
  // `open_after_click` false.
  dialog.save_succeeds = false;
  bool open_after_click = false;
  RunModal(dialog, [&] {
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
    open_after_click = dialog.IsModal();
    dialog.OnCancel();
  });
  EXPECT_TRUE(open_after_click);
  EXPECT_EQ(dialog.saves, 1);
}

struct ControlState {
  bool enabled;
  bool shown;
  std::string label;
  bool operator==(const ControlState&) const = default;
};

std::vector<ControlState> States(const CBaseDialog& dialog) {
  std::vector<ControlState> states;
  for (const wxWindow* child : dialog.ContentWindow().GetChildren()) {
    // IsThisEnabled reads the control's own flag, so a disabled parent cannot disguise a change.
    states.push_back({child->IsThisEnabled(), child->IsShown(), child->GetLabel().utf8_string()});
  }
  return states;
}

void RunIdleTime(wxWindow& dialog) {
  // Idle events are sent by hand, with the queue flushed after each, so a change that appears only
  // on a later pass is caught too.
  for (int i = 0; i < 3; ++i) {
    wxIdleEvent idle;
    idle.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(idle);
    FlushEvents();
  }
}

TEST(base_dialog, idle_time_changes_no_control_without_an_update_handler) {
  CKestrinDlg dialog;
  dialog.Show();
  // Lets the events of showing the dialog settle first, so the snapshot taken next differs only by
  // what idle time does.
  FlushEvents();
  const std::vector<ControlState> before = States(dialog);
  RunIdleTime(dialog);
  EXPECT_EQ(States(dialog), before);
}

TEST(base_dialog, idle_time_applies_an_update_handler) {
  CKestrinDlg dialog;
  dialog.Show();
  FlushEvents();
  // Update events travel up from a control to its dialog, so a handler bound here by number
  // reaches Convert alone; Run staying enabled proves the number is respected.
  dialog.Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, IDC_CONVERT);
  RunIdleTime(dialog);
  EXPECT_FALSE(dialog.ConvertButton().IsThisEnabled());
  EXPECT_TRUE(dialog.RunButton().IsThisEnabled());
}

}  // namespace
