// The least a wxWidgets program can be and show a dialog: the yardstick of
// the window's start-up (bench/ui_startup.sh). One text and one button in a
// modal dialog, as a program that does nothing else would make it.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

class MinimalDialogApp : public wxApp {
 public:
  bool OnInit() override { return true; }
  int OnRun() override {
    wxDialog dialog(nullptr, wxID_ANY, "Minimal");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(&dialog, wxID_ANY, "A minimal wxWidgets dialog."),
                wxSizerFlags().Border());
    column->Add(new wxButton(&dialog, wxID_OK, "OK"), wxSizerFlags().Border().Right());
    dialog.SetSizerAndFit(column);
    dialog.ShowModal();
    return 0;
  }
};

wxIMPLEMENT_APP(MinimalDialogApp);
