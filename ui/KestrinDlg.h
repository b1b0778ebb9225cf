#pragma once

#include <wx/iconbndl.h>
#include <wx/menu.h>

#include "common/message_sink.h"
#include "ui/BaseDialog.h"
#include "ui/BrowseCtrl.h"
#include "ui/BtnST.h"
#include "ui/ThemeHelperST.h"
#include "ui/dialog_jobs.h"
#include "ui/message_box_sink.h"

// Control numbers of dialog 102 and the about command.
enum : int {
  IDC_BROWSE_INPUT = 4,
  IDC_BROWSE_RESULTS = 5,
  IDC_RUN = 3664,
  IDC_CONVERT = 3666,
  IDM_ABOUTBOX = 16,
};

// The "&About Kestrin..." item of the dialog's menu.
inline constexpr const char* kAboutMenuText = "&About Kestrin...";

// Kestrin's main dialog: the instructions, the payee list's browse control
// with Run, the results file's browse control with Convert. Run prepares the
// list, Convert converts the results; every outcome is a message box. The
// about box opens from the dialog's context menu and on F1 (and from the
// system menu where there is one).
class CKestrinDlg : public CBaseDialog {
 public:
  explicit CKestrinDlg(wxWindow* parent = nullptr, DialogJobs jobs = RealDialogJobs());
  ~CKestrinDlg() override;

  // Where the jobs' messages go instead of message boxes (null: boxes again).
  void SetMessageSink(kestrin::MessageSink* sink) { m_messages = sink; }

  CBrowseCtrl& InputBrowse() { return m_browseInput; }
  CBrowseCtrl& ResultsBrowse() { return m_browseResults; }
  CXPStyleButtonST& RunButton() { return m_btnRun; }
  CXPStyleButtonST& ConvertButton() { return m_btnConvert; }
  CThemeHelperST& ThemeHelper() { return m_theme; }

  // Opens the about box for IDM_ABOUTBOX (low four bits ignored).
  void OnSysCommand(int command);

 protected:
  bool DoDataExchange(bool saving) override;
  bool OnInitDialog() override;
  // Shows the context menu at `pos` (client coordinates) and returns the
  // chosen command, or wxID_NONE.
  virtual int ChooseFromMenu(wxMenu& menu, const wxPoint& pos);

 private:
  void OnRun(wxCommandEvent& event);
  void OnConvert(wxCommandEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnCharHook(wxKeyEvent& event);
  kestrin::MessageSink& Messages();
#ifdef __WXMSW__
  WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wparam, WXLPARAM lparam) override;
#endif

  // Members in the order the buttons need: the theme helper outlives them.
  CThemeHelperST m_theme;
  CBrowseCtrl m_browseInput;
  CBrowseCtrl m_browseResults;
  CXPStyleButtonST m_btnRun;
  wxIconBundle m_hIcon;
  CXPStyleButtonST m_btnConvert;

  DialogJobs m_jobs;
  MessageBoxSink m_boxes;
  kestrin::MessageSink* m_messages = nullptr;
  bool m_bound = false;
};
