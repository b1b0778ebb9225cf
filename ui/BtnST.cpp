#include "ui/BtnST.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <vector>

#include "ui/accessibility.h"
#include "ui/tab_order.h"

namespace {

wxColour Sys(wxSystemColour index) { return wxSystemSettings::GetColour(index); }

}  // namespace

CButtonST::CButtonST() { Init(); }

CButtonST::CButtonST(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                     const wxSize& size, long style) {
  Init();
  Create(parent, id, label, pos, size, style);
}

CButtonST::~CButtonST() = default;

namespace {

// The system colour each state colour starts as.
constexpr wxSystemColour kSystemColors[CButtonST::StateColors] = {
    wxSYS_COLOUR_BTNFACE, wxSYS_COLOUR_BTNTEXT, wxSYS_COLOUR_BTNFACE,
    wxSYS_COLOUR_BTNTEXT, wxSYS_COLOUR_BTNFACE, wxSYS_COLOUR_BTNTEXT};

}  // namespace

void CButtonST::Init() {
  for (int i = 0; i < StateColors; ++i) m_crColors[i] = Sys(kSystemColors[i]);
}

bool CButtonST::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size, long style) {
  if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE)) return false;
  SetLabel(label);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetInitialSize(size);
  Bind(wxEVT_PAINT, &CButtonST::OnPaint, this);
  Bind(wxEVT_MOTION, &CButtonST::OnMouseMove, this);
  // Entering is tracked like a move: a pointer that jumps onto the button
  // may bring no move of its own.
  Bind(wxEVT_ENTER_WINDOW, &CButtonST::OnMouseMove, this);
  Bind(wxEVT_LEAVE_WINDOW, &CButtonST::OnMouseLeave, this);
  Bind(wxEVT_LEFT_DOWN, &CButtonST::OnLeftDown, this);
  // The second press of a double click is an ordinary press: a second click.
  Bind(wxEVT_LEFT_DCLICK, &CButtonST::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CButtonST::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CButtonST::OnCaptureLost, this);
  Bind(wxEVT_SET_FOCUS, &CButtonST::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CButtonST::OnKillFocus, this);
  Bind(wxEVT_KEY_DOWN, &CButtonST::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &CButtonST::OnKeyUp, this);
  Bind(wxEVT_SYS_COLOUR_CHANGED, &CButtonST::OnSysColourChanged, this);
  ExposeAsPushButton(*this, [this] { Press(); });
  return true;
}

void CButtonST::SetLabel(const wxString& label) {
  if (label == GetLabel()) return;
  wxControl::SetLabel(label);
  // Only once the window exists has it an accessible object to rename.
  if (GetHandle() != nullptr) ExposeAsPushButton(*this, [this] { Press(); });
  Refresh();
}

wxUniChar CButtonST::Mnemonic() const {
  wxString text;
  const int accel = FindAccelIndex(GetLabel(), &text);
  if (accel < 0 || static_cast<std::size_t>(accel) >= text.length()) return 0;
  return wxString(text[accel]).Lower()[0];
}

void CButtonST::Press() {
  if (IsEnabled()) Click();
}

// A theme chosen while the program runs: the colours the program did not
// set are the new system colours.
void CButtonST::OnSysColourChanged(wxSysColourChangedEvent& event) {
  event.Skip();
  for (int i = 0; i < StateColors; ++i)
    if (!m_bColorSet[i]) m_crColors[i] = Sys(kSystemColors[i]);
  Refresh();
}

bool PressButtonForMnemonic(wxWindow& root, const wxKeyEvent& event) {
  if (!event.AltDown() || event.ControlDown() || event.MetaDown()) return false;
  const int key = event.GetKeyCode();
  if (key < 'A' || key > 'Z') {
    if (key < '0' || key > '9') return false;
  }
  const wxUniChar letter = wxString(wxUniChar(key)).Lower()[0];
  std::vector<wxWindow*> todo(root.GetChildren().begin(), root.GetChildren().end());
  while (!todo.empty()) {
    wxWindow* window = todo.back();
    todo.pop_back();
    if (!window->IsShown() || window->IsTopLevel()) continue;
    auto* button = dynamic_cast<CButtonST*>(window);
    if (button != nullptr && button->IsEnabled() && button->Mnemonic() == letter) {
      button->SetFocus();
      button->Press();
      return true;
    }
    todo.insert(todo.end(), window->GetChildren().begin(), window->GetChildren().end());
  }
  return false;
}

wxSize CButtonST::DoGetBestSize() const {
  wxClientDC dc(const_cast<CButtonST*>(this));
  dc.SetFont(GetFont());
  const wxSize text = dc.GetMultiLineTextExtent(GetLabelText());
  return wxSize(text.x + 24, text.y + 12);
}

int CButtonST::SetStateColor(unsigned char index, const wxColour& colour, bool repaint) {
  if (index >= StateColors) return BTNST_INVALIDINDEX;
  m_crColors[index] = colour;
  m_bColorSet[index] = true;
  if (repaint) Refresh();
  return BTNST_OK;
}

wxColour CButtonST::GetStateColor(unsigned char index) const {
  return index < StateColors ? m_crColors[index] : wxNullColour;
}

void CButtonST::SetDefaultButton(bool is_default, bool redraw) {
  m_bIsDefault = is_default;
  if (redraw) Refresh();
}

unsigned CButtonST::GetItemState() const {
  unsigned state = 0;
  if (m_bPushed) state |= ODS_SELECTED;
  if (HasFocus()) state |= ODS_FOCUS;
  if (!m_bFocusCue) state |= ODS_NOFOCUSRECT;
  for (const wxWindow* window = this; window != nullptr && !window->IsTopLevel();
       window = window->GetParent()) {
    if (!window->IsThisEnabled()) {
      state |= ODS_DISABLED;
      break;
    }
  }
  return state;
}

bool CButtonST::IsApplicationActive() const { return wxTheApp != nullptr && wxTheApp->IsActive(); }

void CButtonST::EndHover() {
  if (!m_bMouseOnButton) return;
  m_bMouseOnButton = false;
  Refresh();
}

void CButtonST::SetPushed(bool pushed) {
  if (m_bPushed == pushed) return;
  m_bPushed = pushed;
  Refresh();
}

void CButtonST::Click() {
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  ProcessWindowEvent(click);
}

void CButtonST::OnMouseMove(wxMouseEvent& event) {
  const bool over = GetClientRect().Contains(event.GetPosition());
  // While the mouse is held after a press on the button, it looks pushed
  // only while the pointer is over it.
  if (HasCapture()) SetPushed(over);

  // A drag that enters the button from outside does not highlight it.
  if (event.LeftIsDown() && !m_bMouseOnButton) return;
  if (over && IsApplicationActive()) {
    // Only the transition repaints; further moves inside cost nothing.
    if (!m_bMouseOnButton) {
      m_bMouseOnButton = true;
      Refresh();
    }
  } else {
    EndHover();
  }
}

void CButtonST::OnMouseLeave(wxMouseEvent& event) {
  event.Skip();
  EndHover();
}

void CButtonST::OnLeftDown(wxMouseEvent&) {
  if (!IsEnabled()) return;
  if (!HasFocus()) {
    m_bFocusByMouse = true;
    SetFocus();
  }
  if (!HasCapture()) CaptureMouse();
  SetPushed(true);
}

void CButtonST::OnLeftUp(wxMouseEvent& event) {
  if (!HasCapture()) return;
  ReleaseMouse();
  const bool clicked = m_bPushed && GetClientRect().Contains(event.GetPosition());
  SetPushed(false);
  if (clicked) Click();
}

void CButtonST::OnCaptureLost(wxMouseCaptureLostEvent&) {
  SetPushed(false);
  EndHover();
}

// Focus that came by the keyboard shows its rectangle; a click does not,
// until a key is pressed on the button.
void CButtonST::OnSetFocus(wxFocusEvent& event) {
  event.Skip();
  // A second word of the same focus changes nothing: Windows gives the focus
  // at once, inside SetFocus, GTK a moment later.
  if (!m_bHasFocus) m_bFocusCue = !m_bFocusByMouse;
  m_bHasFocus = true;
  m_bFocusByMouse = false;
  Refresh();
}

void CButtonST::ShowFocusCue() {
  if (m_bFocusCue) return;
  m_bFocusCue = true;
  Refresh();
}

void CButtonST::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  m_bHasFocus = false;
  if (m_bSpaceDown) {
    m_bSpaceDown = false;
    SetPushed(false);
  }
  Refresh();
  EndHover();
}

void CButtonST::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_SPACE) {
    ShowFocusCue();
    if (!m_bSpaceDown && !HasCapture()) {
      m_bSpaceDown = true;
      SetPushed(true);
    }
    return;
  }
  // Enter clicks the focused button, as Space does, whether or not it is
  // the default one.
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    ShowFocusCue();
    Click();
    return;
  }
  event.Skip();
}

void CButtonST::OnKeyUp(wxKeyEvent& event) {
  if (event.GetKeyCode() != WXK_SPACE) {
    event.Skip();
    return;
  }
  if (!m_bSpaceDown) return;
  m_bSpaceDown = false;
  const bool clicked = m_bPushed;
  SetPushed(false);
  if (clicked) Click();
}

bool CButtonST::Enable(bool enable) {
  if (!wxControl::Enable(enable)) return false;
  if (!enable) {
    if (HasCapture()) ReleaseMouse();
    m_bSpaceDown = false;
    m_bPushed = false;
    MoveFocusOn();
    EndHover();
  }
  Refresh();
  return true;
}

void CButtonST::MoveFocusOn() {
  if (wxWindow* next = NextTabStop()) next->SetFocus();
}

wxWindow* CButtonST::NextTabStop() const { return FindTabStop(this, true); }
