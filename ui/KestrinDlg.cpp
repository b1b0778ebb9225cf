#include "ui/KestrinDlg.h"

#include <string>

#include "ui/AboutDlg.h"
#include "ui/app_resources.h"

#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

namespace {

// A control's string as the jobs take it: the file system's own bytes.
std::string ToJobText(const wxString& text) {
  if (text.empty()) return {};
  const wxCharBuffer bytes = text.fn_str();
  if (bytes.data() != nullptr && bytes.length() > 0)
    return std::string(bytes.data(), bytes.length());
  // A name the file-name encoding cannot hold is passed on as UTF-8 rather
  // than lost, which would read as no file at all.
  return text.utf8_string();
}

}  // namespace

CKestrinDlg::CKestrinDlg(wxWindow* parent, DialogJobs jobs)
    : CBaseDialog(MainDialogTemplate(), parent),
      m_hIcon(ApplicationIcons()),
      m_jobs(std::move(jobs)),
      m_boxes(this) {
  Bind(wxEVT_BUTTON, &CKestrinDlg::OnRun, this, IDC_RUN);
  Bind(wxEVT_BUTTON, &CKestrinDlg::OnConvert, this, IDC_CONVERT);
  Bind(wxEVT_CONTEXT_MENU, &CKestrinDlg::OnContextMenu, this);
  Bind(wxEVT_CHAR_HOOK, &CKestrinDlg::OnCharHook, this);
}

// The member controls leave the window tree as they are destroyed, before the
// dialog deletes the children it still has.
CKestrinDlg::~CKestrinDlg() = default;

bool CKestrinDlg::DoDataExchange(bool saving) {
  if (!CBaseDialog::DoDataExchange(saving)) return false;
  if (saving || m_bound) return true;
  // Each member takes over its placeholder, in this order.
  const wxRect input = TemplateWindow(IDC_BROWSE_INPUT)->GetRect();
  m_browseInput.Create(this, IDC_BROWSE_INPUT, input.GetPosition(), input.GetSize());
  ReplaceTemplateControl(IDC_BROWSE_INPUT, m_browseInput);
  const wxRect results = TemplateWindow(IDC_BROWSE_RESULTS)->GetRect();
  m_browseResults.Create(this, IDC_BROWSE_RESULTS, results.GetPosition(), results.GetSize());
  ReplaceTemplateControl(IDC_BROWSE_RESULTS, m_browseResults);
  for (auto [id, button] : {std::pair{IDC_RUN, &m_btnRun}, std::pair{IDC_CONVERT, &m_btnConvert}}) {
    const wxWindow* placeholder = TemplateWindow(id);
    button->Create(this, id, placeholder->GetLabel(), placeholder->GetPosition(),
                   placeholder->GetSize());
    ReplaceTemplateControl(id, *button);
  }
  m_bound = true;
  return true;
}

bool CKestrinDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
#ifdef __WXMSW__
  if (HMENU menu = ::GetSystemMenu(static_cast<HWND>(GetHWND()), FALSE); menu != nullptr) {
    const wxString text = kAboutMenuText;
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text.wc_str());
  }
#endif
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

void CKestrinDlg::OnRun(wxCommandEvent& /*event*/) {
  const kestrin::PreparationInput input{ToJobText(m_browseInput.GetPathName()),
                                        ToJobText(m_browseInput.GetFileDir()),
                                        ToJobText(m_browseInput.GetFileName())};
  m_jobs.prepare(input, Messages());
}

void CKestrinDlg::OnConvert(wxCommandEvent& /*event*/) {
  const kestrin::ConversionInput input{ToJobText(m_browseResults.GetPathName()),
                                       ToJobText(m_browseResults.GetFileDir())};
  m_jobs.convert(input, Messages());
}

// GTK has no system menu to extend: the about item lives in the dialog's own
// context menu, opened on its background.
void CKestrinDlg::OnContextMenu(wxContextMenuEvent& event) {
  if (event.GetEventObject() != this) {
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
  event.Skip();
}

kestrin::MessageSink& CKestrinDlg::Messages() {
  return m_messages != nullptr ? *m_messages : m_boxes;
}

#ifdef __WXMSW__
WXLRESULT CKestrinDlg::MSWWindowProc(WXUINT message, WXWPARAM wparam, WXLPARAM lparam) {
  if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == IDM_ABOUTBOX) {
    OnSysCommand(static_cast<int>(wparam));
    return 0;
  }
  return CBaseDialog::MSWWindowProc(message, wparam, lparam);
}
#endif
