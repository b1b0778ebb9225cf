#include "ui/BrowseCtrl.h"

#include <algorithm>

#include "ui/file_drop.h"

CBrowseCtrl::CBrowseCtrl() = default;

CBrowseCtrl::CBrowseCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, pos, size);
}

CBrowseCtrl::~CBrowseCtrl() = default;

bool CBrowseCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetInitialSize(size);
  Bind(wxEVT_PAINT, &CBrowseCtrl::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CBrowseCtrl::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CBrowseCtrl::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CBrowseCtrl::OnLeftUp, this);
  Bind(wxEVT_MOTION, &CBrowseCtrl::OnMouseMove, this);
  // A pointer that jumps onto the button may bring no move of its own.
  Bind(wxEVT_ENTER_WINDOW, &CBrowseCtrl::OnMouseMove, this);
  Bind(wxEVT_LEAVE_WINDOW, &CBrowseCtrl::OnMouseLeave, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CBrowseCtrl::OnCaptureLost, this);
  Bind(wxEVT_SET_FOCUS, &CBrowseCtrl::OnSetFocus, this);
  Bind(wxEVT_SIZE, &CBrowseCtrl::OnSize, this);
  Bind(wxEVT_KEY_DOWN, &CBrowseCtrl::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &CBrowseCtrl::OnKeyUp, this);
  BuildControl();
  return true;
}

wxSize CBrowseCtrl::DoGetBestSize() const {
  const wxSize edit = m_edit != nullptr ? m_edit->GetBestSize() : wxSize(100, 24);
  return wxSize(edit.x + kButtonWidth, std::max(edit.y, kGlyphSize + 4));
}

void CBrowseCtrl::BuildControl() {
  if (GetHandle() == nullptr) return;
  UpdateLayout(false);
  if (!CreateEditBox()) return;
  // The edit box covers the rest of the control, so the tip shows over the
  // button area only.
  SetToolTip(m_sTooltip);
  SetDropTarget(new PathDropTarget(
      [this](wxCoord, wxCoord, const wxString& path) { return TakeDroppedFile(path); }));
}

bool CBrowseCtrl::CreateEditBox() {
  if (GetHandle() == nullptr) return false;
  wxString text;
  if (m_edit != nullptr) {
    text = m_edit->GetValue();
    m_edit->Destroy();
    m_edit = nullptr;
  }
  const long style = wxTE_PROCESS_ENTER | wxTE_NOHIDESEL;
  m_edit = new wxTextCtrl(this, kEditId, wxEmptyString, m_rcEdit.GetPosition(), m_rcEdit.GetSize(),
                          style);
  m_edit->SetFont(GetFont());
  if (!IsEnabled()) m_edit->Disable();
  m_edit->Bind(wxEVT_TEXT, &CBrowseCtrl::OnEditChange, this);
  m_edit->Bind(wxEVT_KEY_DOWN, &CBrowseCtrl::OnEditKeyDown, this);
  m_edit->Bind(wxEVT_SET_FOCUS, &CBrowseCtrl::OnEditSetFocus, this);
  m_edit->Bind(wxEVT_KILL_FOCUS, &CBrowseCtrl::OnEditKillFocus, this);
  m_edit->Bind(wxEVT_ENTER_WINDOW, &CBrowseCtrl::OnEditEnter, this);
  m_edit->SetDropTarget(new PathDropTarget(
      [this](wxCoord, wxCoord, const wxString& path) { return TakeDroppedFile(path); }));
  m_edit->SetValue(text);
  m_edit->Show();
  return true;
}

void CBrowseCtrl::UpdateLayout(bool move_edit) {
  const wxRect client = GetClientRect();
  m_rcButton = client;
  if (client.width > kButtonWidth) {
    m_rcButton.x = client.GetRight() + 1 - kButtonWidth;
    m_rcButton.width = kButtonWidth;
  }
  const wxRect r(m_rcButton.x + 2, m_rcButton.y + 2, m_rcButton.width - 4, m_rcButton.height - 4);
  m_rcGlyph = wxRect(r.x, r.y, kGlyphSize, kGlyphSize);
  if (r.height > kGlyphSize)
    m_rcGlyph.y += (r.height - kGlyphSize) / 2;
  else
    m_rcGlyph.height = std::max(r.height, 0);
  if (r.width > kGlyphSize)
    m_rcGlyph.x += (r.width - kGlyphSize) / 2;
  else
    m_rcGlyph.width = std::max(r.width, 0);
  m_rcEdit = client;
  m_rcEdit.width = m_rcButton.x - client.x;
  if (move_edit && m_edit != nullptr) {
    m_edit->SetSize(m_rcEdit);
    m_edit->Refresh();
  }
}

void CBrowseCtrl::OnSize(wxSizeEvent& event) {
  event.Skip();
  UpdateLayout(true);
  Refresh();
}

bool CBrowseCtrl::Enable(bool enable) {
  const bool changed = wxControl::Enable(enable);
  if (m_edit != nullptr) m_edit->Enable(enable);
  Refresh();
  return changed;
}
