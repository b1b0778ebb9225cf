#include "app/KestrinDlg.h"

#include <wx/cursor.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <chrono>
#include <string>

#include "app/AboutDlg.h"
#include "app/app_resources.h"
#include "app/dropped_file.h"
#include "app/kestrin_templates.h"
#include "common/system/path_parts.h"
#include "common/text/text.h"
#include "prepare/list_kinds.h"
#include "prepare/output_names.h"
#include "results/results_conversion.h"
#include "ui/file_drop.h"

namespace {

// A job only shows its bar when it runs longer than this.
constexpr long kQuietMilliseconds = 500;
constexpr int kProgressTickMilliseconds = 100;

constexpr const char* kPayeeChooserTitle = "Select the payee list";
constexpr const char* kResultsChooserTitle = "Select the results file";
constexpr const char* kResultsFilter = "Results files (*.txt)|*.txt|All files (*)|*";
constexpr const char* kOutputFolderTitle = "Choose a folder for the outputs";

// What each button does, shown when the pointer rests on it (UTF-8).
constexpr const char* kPayeeButtonTip = "Choose the payee list\u2026";
constexpr const char* kResultsButtonTip = "Choose the results file\u2026";
constexpr const char* kRunTip =
    "Check the payee list and write Potential Errors.txt and Ready for TIN Match.txt beside it";
constexpr const char* kConvertTip = "Turn the results file into Tin Match Results.xlsx beside it";
// The running job's button.
constexpr const char* kCancelLabel = "Cancel";
constexpr const char* kCancelTip = "Stop the job: nothing is written, earlier files stay (Esc)";

// "Payee lists (*.txt, ...)|*.txt;...|All files (*)|*": every kind of list
// first, then anything.
wxString PayeeFilter() {
  return "Payee lists (" + kestrin::ListExtensions("*.", ", ") + ")|" +
         kestrin::ListExtensions("*.", ";") + "|All files (*)|*";
}

// The jobs take a path as the bytes the file functions take: what wxWidgets
// hands them where they take bytes (GTK), else (Windows, whose file functions
// take UTF-16, converted from UTF-8 by common/) its UTF-8.
[[maybe_unused]] std::string FileNameBytes(const wxString& text, const wxScopedCharBuffer& bytes) {
  if (bytes.data() != nullptr && bytes.length() > 0)
    return std::string(bytes.data(), bytes.length());
  // A name the file-name encoding cannot hold is passed on as UTF-8 rather
  // than lost, which would read as no file at all.
  return text.utf8_string();
}
[[maybe_unused]] std::string FileNameBytes(const wxString& text, const wchar_t*) {
  return text.utf8_string();
}

// A control's string as the jobs take it: the file system's own bytes.
std::string ToJobText(const wxString& text) {
  if (text.empty()) return {};
  return FileNameBytes(text, text.fn_str());
}

}  // namespace

CKestrinDlg::CKestrinDlg(wxWindow* parent, DialogJobs jobs)
    : CBaseDialog(MainDialogTemplate(), parent),
      m_hIcon(ApplicationIcons()),
      m_jobs(std::move(jobs)),
      m_boxes(this),
      m_progressTimer(this) {
  m_passwords.emplace(*this);
  Bind(wxEVT_BUTTON, &CKestrinDlg::OnRun, this, IDC_RUN);
  Bind(wxEVT_BUTTON, &CKestrinDlg::OnConvert, this, IDC_CONVERT);
  Bind(wxEVT_CONTEXT_MENU, &CKestrinDlg::OnContextMenu, this);
  Bind(wxEVT_CHAR_HOOK, &CKestrinDlg::OnCharHook, this);
  Bind(wxEVT_TIMER, &CKestrinDlg::OnProgressTimer, this);
}

// A job still running is stopped (it writes nothing) and waited for before
// the controls it reports to go; one waiting for a password is told first
// that none will come.
CKestrinDlg::~CKestrinDlg() {
  if (m_running) m_job.RequestCancel();
  m_passwords->Close();
  m_job.Join();
}

bool CKestrinDlg::DoDataExchange(bool saving) {
  if (!CBaseDialog::DoDataExchange(saving)) return false;
  if (saving || m_bound) return true;
  // Each member takes over its placeholder, in this order.
  wxWindow* content = &ContentWindow();
  const wxRect input = TemplateWindow(IDC_BROWSE_INPUT)->GetRect();
  m_browseInput.Create(content, IDC_BROWSE_INPUT, input.GetPosition(), input.GetSize());
  ReplaceTemplateControl(IDC_BROWSE_INPUT, m_browseInput);
  const wxRect results = TemplateWindow(IDC_BROWSE_RESULTS)->GetRect();
  m_browseResults.Create(content, IDC_BROWSE_RESULTS, results.GetPosition(), results.GetSize());
  ReplaceTemplateControl(IDC_BROWSE_RESULTS, m_browseResults);
  for (auto [id, button] : {std::pair{IDC_RUN, &m_btnRun}, std::pair{IDC_CONVERT, &m_btnConvert}}) {
    const wxWindow* placeholder = TemplateWindow(id);
    button->Create(content, id, placeholder->GetLabel(), placeholder->GetPosition(),
                   placeholder->GetSize());
    ReplaceTemplateControl(id, *button);
  }
  m_browseInput.SetChooserText(kPayeeChooserTitle, PayeeFilter());
  m_browseResults.SetChooserText(kResultsChooserTitle, kResultsFilter);
  // Every button says what it does when the pointer rests on it.
  m_browseInput.SetButtonToolTip(wxString::FromUTF8(kPayeeButtonTip));
  m_browseResults.SetButtonToolTip(wxString::FromUTF8(kResultsButtonTip));
  m_btnRun.SetToolTip(kRunTip);
  m_btnConvert.SetToolTip(kConvertTip);
  // A screen reader names each box by its step's text.
  m_browseInput.SetLabelText(*TemplateWindow(IDC_INPUT_LABEL));
  m_browseResults.SetLabelText(*TemplateWindow(IDC_RESULTS_LABEL));
  // Enter in a box does the step it is for.
  m_browseInput.SetEnterAction([this] { m_btnRun.Press(); });
  m_browseResults.SetEnterAction([this] { m_btnConvert.Press(); });

  // A file dropped on a box fills that box; dropped elsewhere on the dialog
  // it goes to the box its kind and place point to.
  content->SetDropTarget(new PathDropTarget([this](wxCoord, wxCoord y, const wxString& path) {
    if (m_busy) return false;
    DropFile(path, y);
    return true;
  }));

  // The bar and its words sit at the foot of the dialog, left of the
  // version, where the template keeps their places.
  m_progress.Create(*static_cast<wxStaticText*>(TemplateWindow(IDC_PROGRESS)),
                    TemplateWindow(IDC_PROGRESS_BAR)->GetRect());
  m_bound = true;
  return true;
}

bool CKestrinDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetIcons(m_hIcon);
  m_btnRun.AttachThemeHelper(&m_theme);
  m_btnConvert.AttachThemeHelper(&m_theme);
  // As for any dialog whose initialisation returns true, the keyboard starts
  // at the first tab stop: the payee list's box.
  m_browseInput.SetFocus();
  return true;
}

void CKestrinDlg::OnSysCommand(int command) {
  if ((command & 0xFFF0) != IDM_ABOUTBOX) return;
  CAboutDlg dlgAbout;
  dlgAbout.ShowModal();
}

int CKestrinDlg::ChooseFromMenu(wxMenu& menu, const wxPoint& pos) {
  return GetPopupMenuSelectionFromUser(menu, pos);
}

long long CKestrinDlg::MillisecondsNow() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void CKestrinDlg::DropFile(const wxString& path, int y) {
  const int payee_y = m_browseInput.GetRect().GetTop() + m_browseInput.GetSize().y / 2;
  const int results_y = m_browseResults.GetRect().GetTop() + m_browseResults.GetSize().y / 2;
  CBrowseCtrl& box = BoxForDroppedFile(path, y, payee_y, results_y) == DropBox::kResults
                         ? m_browseResults
                         : m_browseInput;
  box.SetPathName(path);
  box.SetFocus();
}

void CKestrinDlg::OnRun(wxCommandEvent& /*event*/) {
  if (m_running && m_jobButton == &m_btnRun) PressedWhileRunning();
  if (m_busy) return;
  StartPreparation(std::nullopt);
}

void CKestrinDlg::OnConvert(wxCommandEvent& /*event*/) {
  if (m_running && m_jobButton == &m_btnConvert) PressedWhileRunning();
  if (m_busy) return;
  StartConversion(std::nullopt);
}

// The button became "Cancel" under the pointer: the second click of a double
// click on Run lands on it. Escape, pressed on purpose, stops at once.
void CKestrinDlg::PressedWhileRunning() {
  if (MillisecondsNow() - m_jobStartedAt < kSecondClickMilliseconds) return;
  CancelJob();
}

void CKestrinDlg::StartPreparation(const std::optional<std::string>& output_folder) {
  const kestrin::PreparationInput input{ToJobText(m_browseInput.GetPathName()),
                                        ToJobText(m_browseInput.GetFileDir()),
                                        ToJobText(m_browseInput.GetFileName())};
  m_jobFiles = {JobKind::kPrepare, input.path, output_folder.value_or(input.folder)};
  StartJob(
      m_btnRun, m_browseInput, "Preparing", "rows",
      [prepare = m_jobs.prepare, input, output_folder, passwords = &*m_passwords](JobSink& sink) {
        sink.SetPasswords(passwords);
        sink.SetOutputFolder(output_folder);
        prepare(input, sink);
      });
}

void CKestrinDlg::StartConversion(const std::optional<std::string>& output_folder) {
  ConvertRequest input;
  input.path = ToJobText(m_browseResults.GetPathName());
  input.folder = ToJobText(m_browseResults.GetFileDir());
  // A payee list named above is the one these results answer: they are joined to it.
  input.list = {ToJobText(m_browseInput.GetPathName()), ToJobText(m_browseInput.GetFileDir()),
                ToJobText(m_browseInput.GetFileName())};
  m_jobFiles = {JobKind::kConvert, input.path, output_folder.value_or(input.folder)};
  StartJob(
      m_btnConvert, m_browseResults, "Converting", "lines",
      [convert = m_jobs.convert, input, output_folder, passwords = &*m_passwords](JobSink& sink) {
        sink.SetPasswords(passwords);
        sink.SetOutputFolder(output_folder);
        convert(input, sink);
      });
}

void CKestrinDlg::StartJob(CXPStyleButtonST& button, CBrowseCtrl& box, const wxString& doing,
                           const wxString& unit, std::function<void(JobSink&)> work) {
  m_jobButton = &button;
  m_jobBox = &box;
  m_doing = doing;
  m_unit = unit;
  m_running = true;
  m_jobStartedAt = MillisecondsNow();
  SetBusy(true);
  m_jobClock.Start();
  m_progressTimer.Start(kProgressTickMilliseconds);
  m_job.Start(*this, std::move(work), [this] { OnJobEnded(); });
}

// While a job runs its button says "Cancel" and is the only control that
// works; the pointer shows that the program is at work but still answers.
void CKestrinDlg::SetBusy(bool busy) {
  m_busy = busy;
  for (wxWindow* control :
       std::initializer_list<wxWindow*>{&m_browseInput, &m_btnRun, &m_btnConvert, &m_browseResults})
    control->Enable(!busy || control == m_jobButton);
  if (busy) {
    m_jobLabel = m_jobButton->GetLabel();
    m_jobTip = m_jobButton->GetToolTipText();
    m_jobButton->SetLabel(kCancelLabel);
    m_jobButton->SetToolTip(kCancelTip);
    SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
    m_jobButton->SetCursor(wxCursor(wxCURSOR_ARROW));
    // The keyboard goes with the job to its button: the box Enter was
    // pressed in is disabled now, and a disabled window hears no Escape.
    m_jobButton->SetFocus();
  } else {
    m_jobButton->SetLabel(m_jobLabel);
    m_jobButton->SetToolTip(m_jobTip);
    SetCursor(wxNullCursor);
    m_jobButton->SetCursor(wxNullCursor);
  }
  m_jobButton->Refresh();
}

void CKestrinDlg::CancelJob() {
  if (!m_running || m_job.Sink().State().cancelling) return;
  m_job.RequestCancel();
  // A window that is going answers no more questions, nor one on the screen.
  if (m_closeWhenDone) m_passwords->Close();
  // Pressed once is enough; the line says at once that it is stopping.
  m_jobButton->Disable();
  ShowProgress();
}

void CKestrinDlg::OnProgressTimer(wxTimerEvent& /*event*/) {
  if (!m_running || m_jobClock.Time() < kQuietMilliseconds) return;
  ShowProgress();
}

void CKestrinDlg::ShowProgress() {
  const JobState state = m_job.Sink().State();
  wxString text = DescribeJob(m_doing, m_unit, state);
  if (m_closeWhenDone) text += " The window closes once the job has stopped.";
  m_progress.Show(text, ReadPermille(state));
}

void CKestrinDlg::OnJobEnded() {
  // The question whether to stop the job asks no more: the job is over. Its
  // outcome follows once the question is off the screen.
  if (m_asking) {
    m_endedWhileAsking = true;
    Messages().DismissQuestion();
    return;
  }
  m_job.Join();
  m_running = false;
  m_progressTimer.Stop();
  m_progress.Hide();
  SetBusy(false);
  // The outcome stays busy for Close until its boxes were seen.
  m_busy = true;
  const std::optional<std::string> again_into = ShowOutcome();
  m_busy = false;
  if (m_closeWhenDone) {
    m_closeWhenDone = false;
    CBaseDialog::OnCancel();
    return;
  }
  // The same job once more, into the folder the user chose.
  if (again_into) {
    if (m_jobFiles.kind == JobKind::kPrepare) {
      StartPreparation(again_into);
    } else {
      StartConversion(again_into);
    }
  }
}

std::optional<std::string> CKestrinDlg::ShowOutcome() {
  MessageBoxSink& boxes = Messages();
  const JobSink& sink = m_job.Sink();
  // Cancel was pressed, yet the job said it was done: it was too late.
  const bool cancelled_too_late = sink.State().cancelling;
  std::optional<std::string> again_into;
  bool select_first = false;
  for (const std::string& warning : sink.Warnings()) boxes.Warning(warning);
  for (const JobSink::Said& said : sink.Messages()) {
    if (said.text == kestrin::kFileIsReady) {
      const std::string folder = sink.Folder().empty() ? m_jobFiles.folder : sink.Folder();
      const bool prepared = m_jobFiles.kind == JobKind::kPrepare;
      boxes.Ready(ReadyText(sink.Details(), cancelled_too_late), kestrin::FolderPath(folder),
                  kestrin::JoinPath(
                      folder, prepared ? kestrin::kReportFileName : kestrin::kResultsWorkbookName),
                  prepared ? "Open &report" : "Open &workbook");
    } else if (said.text == kestrin::kJobCancelled && !said.error) {
      // Closing the window was the reason: it needs no box of its own.
      if (!m_closeWhenDone) boxes.Cancelled();
    } else if (said.text == kestrin::kSelectFileFirst && !said.error) {
      boxes.Message(SelectFileFirstText(m_jobFiles.kind));
      select_first = true;
    } else {
      // A failure, or a file refused: the job wrote nothing.
      const PlainFailure failure =
          DescribeFailure(said.failure.value_or(kestrin::Failure{said.text}), m_jobFiles);
      if (failure.warning) {
        boxes.Message(failure.text);
      } else if (failure.other_folder_helps && !m_closeWhenDone) {
        if (boxes.OfferOtherFolder(failure.text)) again_into = ChooseOutputFolder();
      } else {
        boxes.Error(failure.text);
      }
    }
  }
  // "Select a file first": the keyboard goes to the empty box; otherwise it
  // returns to the button, so Enter runs the job again.
  if (select_first) {
    m_jobBox->SetFocus();
  } else {
    m_jobButton->SetFocus();
  }
  return again_into;
}

std::optional<std::string> CKestrinDlg::ChooseOutputFolder() {
  if (!m_folderChooser) m_folderChooser = MakeDialogFileChooser();
  FileChooserRequest request;
  request.owner = this;
  request.title = kOutputFolderTitle;
  request.initial_path = wxGetHomeDir();
  request.folder = true;
  const std::optional<wxString> chosen = m_folderChooser->Choose(request);
  if (!chosen || chosen->empty()) return std::nullopt;
  return ToJobText(*chosen);
}

void CKestrinDlg::OnCancel() {
  if (m_running) {
    // A job waiting for its list's password has written nothing: closing the
    // window cancels the question, and with it the job, without asking more.
    if (m_passwords->IsAsking()) {
      m_closeWhenDone = true;
      CancelJob();
      return;
    }
    if (m_asking) return;
    m_asking = true;
    const bool stop =
        Messages().Ask(StillRunningQuestion(m_jobFiles.kind), kStopAndClose, kKeepRunning);
    m_asking = false;
    if (stop) {
      m_closeWhenDone = true;
      CancelJob();
    }
    if (m_endedWhileAsking) {
      m_endedWhileAsking = false;
      OnJobEnded();
    }
    return;
  }
  // Closed while the outcome's boxes show: once they were seen.
  if (m_busy) {
    m_closeWhenDone = true;
    return;
  }
  CBaseDialog::OnCancel();
}

// GTK has no system menu to extend: the about item lives in the dialog's own
// context menu, opened on its background.
void CKestrinDlg::OnContextMenu(wxContextMenuEvent& event) {
  if (event.GetEventObject() != this && event.GetEventObject() != &ContentWindow()) {
    event.Skip();
    return;
  }
  wxMenu menu;
  menu.Append(IDM_ABOUTBOX, kAboutMenuText);
  const wxPoint pos = event.GetPosition() == wxDefaultPosition
                          ? wxDefaultPosition
                          : ScreenToClient(event.GetPosition());
  const int chosen = ChooseFromMenu(menu, pos);
  if (chosen != wxID_NONE) OnSysCommand(chosen);
}

void CKestrinDlg::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
    OnSysCommand(IDM_ABOUTBOX);
    return;
  }
  // Escape stops a running job, as its "Cancel" button does; otherwise it
  // closes the window.
  if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() && m_running) {
    CancelJob();
    return;
  }
  event.Skip();
}

MessageBoxSink& CKestrinDlg::Messages() { return m_messages != nullptr ? *m_messages : m_boxes; }
