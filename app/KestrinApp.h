#pragma once

#include <wx/app.h>

// The desktop application: one modal main dialog, and the program ends when
// it closes. Nothing is saved.
class CKestrinApp : public wxApp {
 public:
  // Makes the pictures loadable; the command line is not looked at.
  bool OnInit() override;
  // Runs the main dialog to its end and returns 0.
  int OnRun() override;

  // Builds the main dialog with no parent, makes it the top window and runs
  // it modally; its result (OK or Cancel) does not matter.
  void InitInstance();
};

wxDECLARE_APP(CKestrinApp);
