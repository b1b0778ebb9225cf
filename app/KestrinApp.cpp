#include "app/KestrinApp.h"

#include <wx/image.h>

#include "app/KestrinDlg.h"

bool CKestrinApp::OnInit() {
  wxInitAllImageHandlers();
  return true;
}

// Running the dialog here rather than in OnInit lets the program end with
// status 0: an OnInit that returns false counts as a failed start.
int CKestrinApp::OnRun() {
  InitInstance();
  return 0;
}

void CKestrinApp::InitInstance() {
  CKestrinDlg dlg(nullptr);
  SetTopWindow(&dlg);
  dlg.ShowModal();
  SetTopWindow(nullptr);
}
