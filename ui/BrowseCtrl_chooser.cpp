// The browse control's chooser and the paths it hands to the program.
#include "common/system/path_parts.h"
#include "ui/BrowseCtrl.h"
#include "ui/typed_path.h"

// Keeps the path the program reads: the box's text or the chooser's last choice. Edits arrive
// through OnEditChange, while a browse runs from DoBrowse through RunChooser to ChooseFile, which
// writes the box while m_bBusy mutes the edit handler. The getters work from GetPathName at each
// call.
void CBrowseCtrl::OnEditChange(wxCommandEvent&) {
  // The chooser's own writing of the box is not typing.
  if (m_bBusy) return;
  m_sPath = m_edit->GetValue();
  m_bTyped = true;
}

void CBrowseCtrl::DoBrowse() {
  RunChooser();
  if (wxWindow* parent = GetParent()) {
    // Queued, so the parent's handler runs after the key or click handler has returned; the queue
    // takes ownership of the event.
    auto* done = new wxCommandEvent(wxEVT_BUTTON, GetId());
    done->SetEventObject(this);
    parent->GetEventHandler()->QueueEvent(done);
  }
}

int CBrowseCtrl::RunChooser() {
  if (m_bBusy) return 2;
  m_bBusy = true;
  const int result = ChooseFile();
  m_bBusy = false;
  return result;
}

int CBrowseCtrl::ChooseFile() {
  if (!m_chooser) m_chooser = MakeDialogFileChooser();
  FileChooserRequest request;
  request.owner = GetParent();
  request.title = m_sTitle;
  request.initial_path = GetPathName();
  request.filter = m_sFilter;
  const std::optional<wxString> chosen = m_chooser->Choose(request);
  // Cancelling leaves the box, m_sChosen and m_sPath as they were.
  if (!chosen) return 2;
  m_sChosen = *chosen;
  if (m_edit != nullptr) {
    m_edit->SetValue(m_sChosen);
    SelectAllText();
  }
  m_bTyped = false;
  m_sPath = m_sChosen;
  return 1;
}

void CBrowseCtrl::SetPathName(const wxString& path) {
  if (m_edit == nullptr) return;
  // Through the box, so that it counts as typed.
  m_edit->SetValue(path);
  m_edit->SetInsertionPointEnd();
}

bool CBrowseCtrl::TakeDroppedFile(const wxString& path) {
  if (!IsEnabled()) return false;
  SetPathName(path);
  return true;
}

wxString CBrowseCtrl::GetPathName() const {
  // Clearing the box after a choice selects the empty text, not the old choice.
  const bool use_typed = m_bTyped && m_sPath != m_sChosen;
  return ExpandTypedPath(use_typed ? m_sPath : m_sChosen);
}

wxString CBrowseCtrl::GetFileDir() const {
  std::string folder;
  kestrin::SplitPath(GetPathName().utf8_string(), &folder, nullptr);
  return wxString::FromUTF8(folder);
}

wxString CBrowseCtrl::GetFileName() const {
  std::string name;
  kestrin::SplitPath(GetPathName().utf8_string(), nullptr, &name);
  return wxString::FromUTF8(name);
}
