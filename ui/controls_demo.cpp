// Shows the desktop controls in a real window: three browse controls (one
// disabled), a themed default button, a classic button and a disabled one.
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "ui/BrowseCtrl.h"
#include "ui/BtnST.h"
#include "ui/ThemeHelperST.h"

namespace {

// For comparison only: what polling for hover and focus would cost, two
// 1 ms timers per browse control for its whole life. The controls use no
// timers: hover and press follow window events.
void StartPollingTimers(wxWindow* owner, int count) {
  for (int i = 0; i < count; ++i) {
    auto* timer = new wxTimer(owner);
    timer->Start(1);
  }
  owner->Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
}

class DemoDialog : public wxDialog {
 public:
  explicit DemoDialog(bool poll) : wxDialog(nullptr, wxID_ANY, "Kestrin controls") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "Payee list:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    column->Add(new CBrowseCtrl(this, 4, wxDefaultPosition, wxSize(420, 34)), 0, wxEXPAND | wxALL,
                10);
    column->Add(new wxStaticText(this, wxID_ANY, "Results file:"), 0, wxLEFT | wxRIGHT, 10);
    column->Add(new CBrowseCtrl(this, 5, wxDefaultPosition, wxSize(420, 34)), 0, wxEXPAND | wxALL,
                10);
    auto* disabled_browse = new CBrowseCtrl(this, 6, wxDefaultPosition, wxSize(420, 34));
    disabled_browse->Disable();
    column->Add(disabled_browse, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* run = new CXPStyleButtonST(this, 3664, "Run", wxDefaultPosition, wxSize(110, 34));
    run->AttachThemeHelper(&m_theme);
    run->SetDefaultButton(true);
    auto* convert = new CXPStyleButtonST(this, 3666, "Convert", wxDefaultPosition, wxSize(110, 34));
    auto* hovered = new CButtonST(this, wxID_ANY, "Classic, wrapped caption", wxDefaultPosition,
                                  wxSize(110, 34));
    auto* off = new CButtonST(this, wxID_ANY, "Disabled", wxDefaultPosition, wxSize(110, 34));
    off->Disable();
    row->Add(run, 0, wxRIGHT, 10);
    row->Add(convert, 0, wxRIGHT, 10);
    row->Add(hovered, 0, wxRIGHT, 10);
    row->Add(off, 0);
    column->Add(row, 0, wxALL, 10);
    SetSizerAndFit(column);
    if (poll) StartPollingTimers(this, 6);
  }
  // The buttons hold the helper without owning it: they go first.
  ~DemoDialog() override { DestroyChildren(); }

 private:
  CThemeHelperST m_theme;
};

}  // namespace

// Outside the anonymous namespace: wxIMPLEMENT_APP declares wxGetApp() for it.
class DemoApp : public wxApp {
 public:
  bool OnInit() override {
    // --poll adds 1 ms polling timers, to compare the idle cost.
    const bool poll = argc > 1 && wxString(argv[1]) == "--poll";
    auto* dialog = new DemoDialog(poll);
    dialog->Show();
    return true;
  }
};

wxIMPLEMENT_APP(DemoApp);
