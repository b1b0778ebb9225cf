#include "ui/BrowseCtrl.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>

#include "common/path_parts.h"
#include "ui/draw_3d_rect.h"
#include "ui/tab_order.h"

namespace {

wxColour Sys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

// The open folder: K outline and bent arrow, O shaded front, Y body,
// W highlights, '.' the face showing through.
constexpr const char* kFolderGlyph[CBrowseCtrl::kGlyphSize] = {
    "................",  //
    "..........KKK...",  //
    ".........K...K.K",  //
    "..............KK",  //
    "..KKK........KKK",  //
    ".KWYWKKKKKKK....",  //
    ".KYWYWYWYWYK....",  //
    ".KWYWYWYWYWK....",  //
    ".KYWYWKKKKKKKKKK",  //
    ".KWYWKOOOOOOOOOK",  //
    ".KYWKOOOOOOOOOK.",  //
    ".KWKOOOOOOOOOK..",  //
    ".KKOOOOOOOOOK...",  //
    ".KKKKKKKKKKK....",  //
    "................",  //
    "................",  //
};

wxPen OnePixelPen(const wxColour& colour) {
  wxPen pen(colour, 1);
  pen.SetCap(wxCAP_BUTT);
  return pen;
}

}  // namespace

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
}

bool CBrowseCtrl::CreateEditBox() {
  if (GetHandle() == nullptr) return false;
  wxString text;
  if (m_edit != nullptr) {
    text = m_edit->GetValue();
    m_edit->Destroy();
    m_edit = nullptr;
  }
  long style = wxTE_PROCESS_ENTER | wxTE_NOHIDESEL;
  if ((m_dwStyle & BC_CTL_ALLOWEDIT) == 0) style |= wxTE_READONLY;
  m_edit = new wxTextCtrl(this, kEditId, wxEmptyString, m_rcEdit.GetPosition(), m_rcEdit.GetSize(), style);
  m_edit->SetFont(GetFont());
  if (!IsEnabled()) m_edit->Disable();
  m_edit->Bind(wxEVT_TEXT, &CBrowseCtrl::OnEditChange, this);
  m_edit->Bind(wxEVT_KEY_DOWN, &CBrowseCtrl::OnEditKeyDown, this);
  m_edit->Bind(wxEVT_SET_FOCUS, &CBrowseCtrl::OnEditSetFocus, this);
  m_edit->Bind(wxEVT_KILL_FOCUS, &CBrowseCtrl::OnEditKillFocus, this);
  m_edit->Bind(wxEVT_ENTER_WINDOW, &CBrowseCtrl::OnEditEnter, this);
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

// --- painting ---

void CBrowseCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PaintButton(dc);
}

void CBrowseCtrl::PaintButton(wxDC& dc) {
  const wxColour face = Sys(wxSYS_COLOUR_BTNFACE);
  UseCrispDrawing(dc);
  PaintFrame(dc, face);
  wxRect glyph = m_rcGlyph;
  if (m_bPressed) glyph.Offset(1, 1);
  PaintGlyph(dc, glyph, face);
}

void CBrowseCtrl::PaintFrame(wxDC& dc, const wxColour& face) {
  FillSolidRect(dc, m_rcButton, face);
  const wxRect inner(m_rcButton.x + 1, m_rcButton.y + 1, m_rcButton.width - 2, m_rcButton.height - 2);
  if (m_bPressed) {
    Draw3dRect(dc, m_rcButton, Sys(wxSYS_COLOUR_3DDKSHADOW), Sys(wxSYS_COLOUR_3DDKSHADOW));
    Draw3dRect(dc, inner, Sys(wxSYS_COLOUR_BTNSHADOW), Sys(wxSYS_COLOUR_BTNSHADOW));
  } else {
    Draw3dRect(dc, m_rcButton, Sys(wxSYS_COLOUR_BTNHIGHLIGHT), Sys(wxSYS_COLOUR_3DDKSHADOW));
    Draw3dRect(dc, inner, Sys(wxSYS_COLOUR_3DLIGHT), Sys(wxSYS_COLOUR_BTNSHADOW));
  }
}

// Drawn off-screen in a bitmap of exactly the picture's rectangle, then
// copied in one block; pixels outside the rectangle are lost.
void CBrowseCtrl::PaintGlyph(wxDC& dc, const wxRect& rect, const wxColour& face) {
  if (rect.width <= 0 || rect.height <= 0) return;
  wxBitmap bitmap(rect.width, rect.height, dc);
  {
    wxMemoryDC memory(bitmap);
    UseCrispDrawing(memory);
    FillSolidRect(memory, wxRect(0, 0, rect.width, rect.height), face);
    DrawFolderGlyph(memory, wxPoint(0, 0), !IsEnabled());
    dc.Blit(rect.x, rect.y, rect.width, rect.height, &memory, 0, 0, wxCOPY);
  }
}

void CBrowseCtrl::DrawFolderGlyph(wxDC& dc, const wxPoint& origin, bool disabled) {
  const wxColour grey(128, 128, 128);
  const wxPen blackPen = OnePixelPen(disabled ? grey : wxColour(0, 0, 0));
  const wxPen olivePen = OnePixelPen(disabled ? grey : wxColour(128, 128, 0));
  const wxPen yellowPen = OnePixelPen(disabled ? wxColour(192, 192, 192) : wxColour(255, 255, 0));
  const wxPen whitePen = OnePixelPen(wxColour(255, 255, 255));
  UseCrispDrawing(dc);
  const wxDCPenChanger keep_pen(dc, blackPen);
  for (int row = 0; row < kGlyphSize; ++row) {
    const char* marks = kFolderGlyph[row];
    for (int col = 0; col < kGlyphSize;) {
      const char mark = marks[col];
      int end = col + 1;
      while (end < kGlyphSize && marks[end] == mark) ++end;
      const wxPen* pen = mark == 'K'   ? &blackPen
                         : mark == 'O' ? &olivePen
                         : mark == 'Y' ? &yellowPen
                         : mark == 'W' ? &whitePen
                                       : nullptr;
      if (pen != nullptr) {
        dc.SetPen(*pen);
        // A line leaves out its last point, so it ends one past the run.
        dc.DrawLine(origin.x + col, origin.y + row, origin.x + end, origin.y + row);
      }
      col = end;
    }
  }
}

// --- pointer ---

void CBrowseCtrl::OnLeftDown(wxMouseEvent& event) {
  if (!IsEnabled()) return;
  // A click gives the control the focus, as a push button takes it; coming
  // from the box it stays on the control, so space then acts on the button.
  if (!HasFocus()) wxControl::SetFocus();
  if (m_rcButton.Contains(event.GetPosition())) {
    RemoveSelection();
    if (!HasCapture()) CaptureMouse();
    m_bPressed = true;
  }
  Refresh();
  Update();
}

void CBrowseCtrl::OnLeftUp(wxMouseEvent& event) {
  if (!HasCapture()) return;
  ReleaseMouse();
  m_bPressed = false;
  RefreshRect(m_rcButton);
  Update();
  if (m_rcButton.Contains(event.GetPosition())) DoBrowse();
}

void CBrowseCtrl::OnMouseMove(wxMouseEvent& event) {
  const bool over = m_rcButton.Contains(event.GetPosition());
  if (!m_bHover && over) {
    m_bHover = true;
    if (HasCapture()) m_bPressed = true;
    RefreshRect(m_rcButton);
    Update();
  } else if (m_bHover && !over) {
    // A press dragged off the button lets it rise at once.
    EndHover();
  }
}

void CBrowseCtrl::OnMouseLeave(wxMouseEvent& event) {
  event.Skip();
  EndHover();
}

void CBrowseCtrl::OnEditEnter(wxMouseEvent& event) {
  event.Skip();
  EndHover();
}

void CBrowseCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
  m_bPressed = false;
  EndHover();
  Refresh();
}

void CBrowseCtrl::EndHover() {
  if (!m_bHover) return;
  m_bHover = false;
  m_bPressed = false;
  Refresh();
  Update();
}

// --- keyboard and focus ---

void CBrowseCtrl::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    DoBrowse();
    return;
  }
  if (key == WXK_SPACE) {
    m_bPressed = true;
    Refresh();
    Update();
    return;
  }
  event.Skip();
}

void CBrowseCtrl::OnKeyUp(wxKeyEvent& event) {
  if (event.GetKeyCode() != WXK_SPACE) {
    event.Skip();
    return;
  }
  m_bPressed = false;
  Refresh();
  Update();
  DoBrowse();
}

// Enter in the box browses and never reaches the dialog's default button.
// Tab leaves the whole control, as if the box were the control itself.
void CBrowseCtrl::OnEditKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    DoBrowse();
    return;
  }
  if (key == WXK_TAB && !event.ControlDown() && !event.AltDown()) {
    if (wxWindow* next = FindTabStop(this, !event.ShiftDown())) {
      if (next != this) next->SetFocus();
    }
    return;
  }
  event.Skip();
}

void CBrowseCtrl::SetFocus() {
  if (m_edit != nullptr && m_edit->IsEnabled())
    m_edit->SetFocus();
  else
    wxControl::SetFocus();
}

void CBrowseCtrl::OnSetFocus(wxFocusEvent& event) {
  event.Skip();
  if (m_edit == nullptr || m_bEditFocused || event.GetWindow() == m_edit) return;
  // Moving the focus from inside a focus change confuses GTK: do it after.
  CallAfter(&CBrowseCtrl::FocusEditBox);
}

void CBrowseCtrl::FocusEditBox() {
  if (m_edit == nullptr || FindFocus() != this) return;
  m_edit->SetFocus();
  if (m_bEditFocused) return;
  m_bEditFocused = true;
  SelectAllText();
}

void CBrowseCtrl::OnEditSetFocus(wxFocusEvent& event) {
  event.Skip();
  if (m_bEditFocused) return;
  m_bEditFocused = true;
  SelectAllText();
}

void CBrowseCtrl::OnEditKillFocus(wxFocusEvent& event) {
  event.Skip();
  if (!m_bEditFocused) return;
  m_bEditFocused = false;
  RemoveSelection();
}

// Selecting from the start puts the caret at the end, which brings the end
// of a long path into view.
void CBrowseCtrl::SelectAllText() {
  if (m_edit == nullptr) return;
  m_edit->SetSelection(0, m_edit->GetLastPosition());
}

void CBrowseCtrl::RemoveSelection() {
  if (m_edit == nullptr) return;
  m_edit->SelectNone();
}

// --- other window events ---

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

void CBrowseCtrl::OnEditChange(wxCommandEvent&) {
  // The chooser's own writing of the box is not typing.
  if (m_bBusy || (m_dwStyle & BC_CTL_ALLOWEDIT) == 0) return;
  m_sPath = m_edit->GetValue();
  m_bTyped = true;
}

// --- browsing ---

void CBrowseCtrl::DoBrowse() {
  RunChooser();
  if (wxWindow* parent = GetParent()) {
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
  request.default_extension = m_sDefExt;
  request.initial_path = GetPathName();
  request.filter = m_sFilter;
  request.open = m_bOpenFileDialog;
  request.flags = m_dwOfnFlags;
  const std::optional<wxString> chosen = m_chooser->Choose(request);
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

// --- paths ---

wxString CBrowseCtrl::GetPathName() const {
  const bool use_typed = m_bTyped && m_sPath != m_sChosen;
  return use_typed ? m_sPath : m_sChosen;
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
