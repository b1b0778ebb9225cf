#pragma once

#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <memory>
#include <optional>
#include <string>

#include "app/background_job.h"
#include "app/box_texts.h"
#include "app/control_ids.h"
#include "app/dialog_jobs.h"
#include "app/job_progress.h"
#include "app/message_box_sink.h"
#include "app/window_password_prompt.h"
#include "common/message_sink.h"
#include "ui/BaseDialog.h"
#include "ui/BrowseCtrl.h"
#include "ui/BtnST.h"
#include "ui/ThemeHelperST.h"
#include "ui/file_chooser.h"

// The "&About Kestrin..." item of the dialog's menu.
inline constexpr const char* kAboutMenuText = "&About Kestrin...";

// Kestrin's main dialog: the instructions, the payee list's browse control
// with Run, the results file's browse control with Convert. Run prepares the
// list, Convert converts the results, each on a worker thread: meanwhile the
// window repaints, the job's button says "Cancel" and every other control is
// disabled, and after half a second a bar shows the share of the input read,
// then what is being written. "Cancel" or Escape stops the job (nothing is
// written); a click on the button within half a second of its becoming
// "Cancel" (the second click of a double click on Run) is ignored. Closing
// the window asks whether to stop it. Every outcome is a message box once the
// job ends, in plain words (app/box_texts.h); an output folder that cannot
// be written to is offered another. Enter in a path box presses its step's
// button, Alt+R and Alt+C press Run and Convert. The about box opens from the
// dialog's context menu and on F1.
class CKestrinDlg : public CBaseDialog {
 public:
  explicit CKestrinDlg(wxWindow* parent = nullptr, DialogJobs jobs = RealDialogJobs());
  ~CKestrinDlg() override;

  // Where the jobs' outcomes go instead of real message boxes (null: real
  // boxes again).
  void SetMessageSink(MessageBoxSink* sink) { m_messages = sink; }
  // What asks for a workbook's password instead of the password dialog.
  void SetPasswordAsker(WindowPasswordPrompt::AskFn ask) {
    m_passwords.emplace(*this, std::move(ask));
  }
  // What chooses another folder for the outputs instead of the toolkit's
  // folder dialog.
  void SetFolderChooser(std::unique_ptr<FileChooser> chooser) {
    m_folderChooser = std::move(chooser);
  }

  CBrowseCtrl& InputBrowse() { return m_browseInput; }
  CBrowseCtrl& ResultsBrowse() { return m_browseResults; }
  CXPStyleButtonST& RunButton() { return m_btnRun; }
  CXPStyleButtonST& ConvertButton() { return m_btnConvert; }
  CThemeHelperST& ThemeHelper() { return m_theme; }
  const JobProgress& Progress() const { return m_progress; }

  // A job was started and its outcome not yet shown.
  bool IsBusy() const { return m_busy; }
  // A job runs (its outcome is not being shown yet).
  bool IsRunning() const { return m_running; }

  // Opens the about box for IDM_ABOUTBOX (low four bits ignored).
  void OnSysCommand(int command);

  // Closing while a job runs asks whether to stop it; if so, the window
  // closes once the job has stopped.
  void OnCancel() override;
  // Stops the running job, as its "Cancel" button and Escape do.
  void CancelJob();

  // Puts a dropped file in the box its kind and the drop height `y` (in the
  // content window's client coordinates) point to.
  void DropFile(const wxString& path, int y);

 protected:
  bool DoDataExchange(bool saving) override;
  bool OnInitDialog() override;
  // Shows the context menu at `pos` (client coordinates) and returns the
  // chosen command, or wxID_NONE.
  virtual int ChooseFromMenu(wxMenu& menu, const wxPoint& pos);
  // A steady clock in milliseconds, for the half second after a job starts.
  virtual long long MillisecondsNow() const;

  // A click on the running job's button this soon after it started is the
  // second click of the one that started it, not a Cancel.
  static constexpr long long kSecondClickMilliseconds = 500;

 private:
  void OnRun(wxCommandEvent& event);
  void OnConvert(wxCommandEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnProgressTimer(wxTimerEvent& event);
  // The job's button was pressed while it runs: Cancel, unless too soon.
  void PressedWhileRunning();
  // Starts Run's or Convert's job, writing into `output_folder` when given.
  void StartPreparation(const std::optional<std::string>& output_folder);
  void StartConversion(const std::optional<std::string>& output_folder);
  void StartJob(CXPStyleButtonST& button, CBrowseCtrl& box, const wxString& doing,
                const wxString& unit, std::function<void(JobSink&)> work);
  void OnJobEnded();
  // Tells the job's outcome; a folder chosen for the outputs when the user
  // wants the job done again there.
  std::optional<std::string> ShowOutcome();
  std::optional<std::string> ChooseOutputFolder();
  void SetBusy(bool busy);
  void ShowProgress();
  MessageBoxSink& Messages();

  // Members in the order the buttons need: the theme helper outlives them.
  CThemeHelperST m_theme;
  CBrowseCtrl m_browseInput;
  CBrowseCtrl m_browseResults;
  CXPStyleButtonST m_btnRun;
  wxIconBundle m_hIcon;
  CXPStyleButtonST m_btnConvert;

  DialogJobs m_jobs;
  MessageBoxSink m_boxes;
  MessageBoxSink* m_messages = nullptr;
  bool m_bound = false;

  JobProgress m_progress;
  wxTimer m_progressTimer;
  wxStopWatch m_jobClock;
  wxString m_doing;     // "Converting", "Preparing"
  wxString m_unit;      // "lines", "rows"
  wxString m_jobLabel;  // the job button's own label, while it says "Cancel"
  wxString m_jobTip;
  CXPStyleButtonST* m_jobButton = nullptr;
  CBrowseCtrl* m_jobBox = nullptr;
  JobFiles m_jobFiles;  // what the running (or last) job was given
  long long m_jobStartedAt = 0;
  std::unique_ptr<FileChooser> m_folderChooser;
  bool m_busy = false;
  bool m_running = false;
  bool m_closeWhenDone = false;
  // Asking whether to stop the job; a job that ends meanwhile waits for the answer.
  bool m_asking = false;
  bool m_endedWhileAsking = false;
  // Asks for a protected list's password while the job waits; outlives the job.
  std::optional<WindowPasswordPrompt> m_passwords;
  // Declared last, so it is destroyed first: waits for a running job while
  // everything it reports to still exists.
  BackgroundJob m_job;
};
