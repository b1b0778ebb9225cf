#include "ui/BrowseCtrl.h"

#include <wx/artprov.h>

#include <algorithm>

#include "ui/accessibility.h"
#include "ui/file_drop.h"

namespace {

// Between the box and the button.
constexpr int kGap = 4;
// The box's window id, the same in every browse control: ids matter only
// within their parent.
constexpr int kEditBoxId = 12345;

}  // namespace

CBrowseCtrl::CBrowseCtrl() = default;

CBrowseCtrl::CBrowseCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, pos, size);
}

CBrowseCtrl::~CBrowseCtrl() = default;

bool CBrowseCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
  // The gap between box and button shows the dialog behind.
  SetBackgroundColour(parent->GetBackgroundColour());
  SetInitialSize(size);
  Bind(wxEVT_SIZE, &CBrowseCtrl::OnSize, this);
  // And so it does when the theme changes.
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
    event.Skip();
    if (GetParent() != nullptr) SetBackgroundColour(GetParent()->GetBackgroundColour());
  });
  BuildControl();
  return true;
}

int CBrowseCtrl::PictureSideFor(int char_height) {
  int side = 16;
  for (int usual : {24, 32, 48})
    if (usual <= char_height) side = usual;
  return side;
}

wxSize CBrowseCtrl::DoGetBestSize() const {
  const wxSize edit = m_edit != nullptr ? m_edit->GetBestSize() : wxSize(100, 24);
  const wxSize button = m_button != nullptr ? m_button->GetBestSize() : wxSize(24, 24);
  return wxSize(edit.x + kGap + button.x, std::max(edit.y, button.y));
}

void CBrowseCtrl::BuildControl() {
  if (GetHandle() == nullptr) return;
  const long style = wxTE_PROCESS_ENTER | wxTE_NOHIDESEL;
  m_edit = new wxTextCtrl(this, kEditBoxId, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
  m_edit->Bind(wxEVT_TEXT, &CBrowseCtrl::OnEditChange, this);
  m_edit->Bind(wxEVT_KEY_DOWN, &CBrowseCtrl::OnEditKeyDown, this);
  m_edit->Bind(wxEVT_SET_FOCUS, &CBrowseCtrl::OnEditSetFocus, this);
  m_edit->Bind(wxEVT_KILL_FOCUS, &CBrowseCtrl::OnEditKillFocus, this);

  // The theme's picture as a bundle, so the toolkit draws it from a drawing
  // made for the scale of the screen (a 32-pixel one at twice the size), never
  // an enlarged small one; its size follows the font.
  const int side = PictureSideFor(GetCharHeight());
  m_buttonBitmap =
      wxArtProvider::GetBitmapBundle(wxART_FOLDER_OPEN, wxART_BUTTON, wxSize(side, side));
  m_button = new wxBitmapButton(this, wxID_ANY, m_buttonBitmap);
  m_button->SetToolTip("Browse");
  m_button->Bind(wxEVT_BUTTON, &CBrowseCtrl::OnButtonClicked, this);
  m_button->Bind(wxEVT_KEY_DOWN, &CBrowseCtrl::OnButtonKeyDown, this);

  for (wxWindow* target : std::initializer_list<wxWindow*>{this, m_edit, m_button}) {
    target->SetDropTarget(new PathDropTarget(
        [this](wxCoord, wxCoord, const wxString& path) { return TakeDroppedFile(path); }));
  }
  UpdateLayout();
}

void CBrowseCtrl::SetButtonToolTip(const wxString& text) {
  if (m_button == nullptr) return;
  m_button->SetToolTip(text);
  wxString name = text;
  if (!name.EndsWith(wxString::FromUTF8("\u2026"), &name)) name.EndsWith("...", &name);
  SetAccessibleName(*m_button, name);
}

void CBrowseCtrl::SetLabelText(wxWindow& label) {
  if (m_edit != nullptr) SetAccessibleLabel(*m_edit, label);
}

// The button is square, as tall as the control (wider if the theme needs
// it); the box takes the rest.
void CBrowseCtrl::UpdateLayout() {
  if (m_edit == nullptr || m_button == nullptr) return;
  const wxSize client = GetClientSize();
  const int button_width = std::min(client.x, std::max(client.y, m_button->GetBestSize().x));
  m_button->SetSize(client.x - button_width, 0, button_width, client.y);
  m_edit->SetSize(0, 0, std::max(0, client.x - button_width - kGap), client.y);
}

void CBrowseCtrl::OnSize(wxSizeEvent& event) {
  event.Skip();
  UpdateLayout();
}

bool CBrowseCtrl::Enable(bool enable) {
  const bool changed = wxControl::Enable(enable);
  if (m_edit != nullptr) m_edit->Enable(enable);
  if (m_button != nullptr) m_button->Enable(enable);
  return changed;
}
