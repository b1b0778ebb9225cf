#include "app/KestrinApp.h"

#include <wx/image.h>
#include <wx/utils.h>

#include "app/KestrinDlg.h"
#include "common/system/crash_dumps.h"

bool CKestrinApp::OnInit() {
  kestrin::TurnOffCrashDumps();
  wxInitAllImageHandlers();
  // On a small screen the dialog scrolls: GTK's scroll bars then stay in
  // sight, so that a clerk sees there is more below, rather than showing
  // only while the pointer is near them. A user's own choice stands.
  if (!wxGetEnv("GTK_OVERLAY_SCROLLING", nullptr)) wxSetEnv("GTK_OVERLAY_SCROLLING", "0");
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
