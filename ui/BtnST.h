#pragma once

#include <wx/colour.h>
#include <wx/control.h>
#include <wx/dc.h>

#include "ui/ThemeHelperST.h"

// Windows' own headers, which wxWidgets includes there, define the item-state
// bits below as macros of the same values; the button's own names stand in
// for them, so that the code reads the same on every platform.
#ifdef ODS_SELECTED
static_assert(ODS_SELECTED == 0x0001 && ODS_DISABLED == 0x0004 && ODS_FOCUS == 0x0010 &&
              ODS_NOFOCUSRECT == 0x0200);
#undef ODS_SELECTED
#undef ODS_DISABLED
#undef ODS_FOCUS
#undef ODS_NOFOCUSRECT
#endif

// A flat, self-painted push button: only face and caption at rest, a raised
// one-pixel edge while hovered, a sunken edge and a caption moved one pixel
// right and down while pressed, an embossed caption when disabled. A click
// sends the ordinary wxEVT_BUTTON command event, and so do Space and Enter
// while it has the focus, and Alt with the caption's mnemonic ("&Run": Alt+R,
// the letter underlined) in a dialog that passes it on
// (PressButtonForMnemonic); keyboard focus shows as a dotted rectangle. To
// assistive technology it is a push button named by its caption.
class CButtonST : public wxControl {
 public:
  // Indices of the state colours.
  enum {
    FaceHot = 0,
    TextHot = 1,
    FaceNormal = 2,
    TextNormal = 3,
    FaceFocused = 4,
    TextFocused = 5,
    StateColors = 6
  };
  // Answers of SetStateColor.
  enum { BTNST_OK = 0, BTNST_INVALIDINDEX = 3 };
  // Item state bits given to DrawItem.
  // ODS_NOFOCUSRECT: focused by a click, so no focus rectangle.
  enum : unsigned {
    ODS_SELECTED = 0x0001,
    ODS_DISABLED = 0x0004,
    ODS_FOCUS = 0x0010,
    ODS_NOFOCUSRECT = 0x0200
  };

  // The state colours are the system colours of this moment.
  CButtonST();
  CButtonST(wxWindow* parent, wxWindowID id, const wxString& label,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& label,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = 0);
  ~CButtonST() override;

  // Makes this the dialog's default push button, or not: the themed face
  // shows the default state.
  void SetDefaultButton(bool is_default, bool redraw = true);
  bool IsDefaultButton() const { return m_bIsDefault; }
  bool IsHovering() const { return m_bMouseOnButton; }
  // The button is pushed in (mouse held over it, or space held).
  bool IsPushed() const { return m_bPushed; }

  // The item state (ODS_ bits) the button would be painted with now. It is
  // disabled when it or a window it is in is, but not for its top-level
  // window's being disabled while a modal box shows: it would stay grey where
  // it was painted then, as no native button does.
  unsigned GetItemState() const;
  // Paints the whole button onto any DC: face, edge when pressed or hovered,
  // and caption in the DC's font (the button's font when the DC has none).
  void DrawItem(wxDC& dc, const wxRect& rect, unsigned item_state);

  // Face and edge painting; each returns 0.
  virtual int PaintFace(wxDC* dc, const wxRect& rect);
  virtual int PaintEdge(wxDC* dc, const wxRect& rect);

  // Disabling moves the focus on to the next tab stop, or to the parent.
  bool Enable(bool enable = true) override;
  // The caption, with "&" before its mnemonic letter ("&&" shows one "&");
  // repaints, and renames the button for assistive technology.
  void SetLabel(const wxString& label) override;
  // Does what a click does: sends wxEVT_BUTTON (only while enabled).
  void Press();
  // The caption's mnemonic letter, lower case; 0 when it has none.
  wxUniChar Mnemonic() const;

 protected:
  // A state colour of a subclass's own, which a new theme leaves as it is;
  // 3 for an index of 6 or more (nothing stored, no repaint), else 0. The
  // states whose colour is not set follow the system's colours.
  int SetStateColor(unsigned char index, const wxColour& colour, bool repaint = true);
  wxColour GetStateColor(unsigned char index) const;

  wxSize DoGetBestSize() const override;
  // Whether the application has an active window; no highlight without one.
  virtual bool IsApplicationActive() const;
  void EndHover();
  // The window that takes the focus when this button is disabled: the next
  // tab stop after it among its siblings, wrapping around, else the parent.
  wxWindow* NextTabStop() const;

  // Item state of the last DrawItem.
  bool m_bIsPressed = false;
  bool m_bIsFocused = false;
  bool m_bIsDisabled = false;
  // Lives between paints.
  bool m_bIsDefault = false;
  bool m_bMouseOnButton = false;

 private:
  void Init();
  void Click();
  void SetPushed(bool pushed);
  void ShowFocusCue();
  void PaintFocusRect(wxDC& dc, const wxRect& rect);
  void MoveFocusOn();

  void OnPaint(wxPaintEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseLeave(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnSysColourChanged(wxSysColourChangedEvent& event);

  wxColour m_crColors[StateColors];
  // The colours the program set: the others follow the system's.
  bool m_bColorSet[StateColors] = {};
  // The button's own push state, the source of ODS_SELECTED.
  bool m_bPushed = false;
  bool m_bSpaceDown = false;
  // The focus came from a click (no rectangle until a key is pressed).
  bool m_bFocusByMouse = false;
  bool m_bFocusCue = true;
  bool m_bHasFocus = false;  // between the focus events, not HasFocus()
};

// Presses the enabled, shown CButtonST among `root`'s descendants whose
// mnemonic is the key of `event`, an Alt+letter; false when none has it (or
// the key is no such press).
bool PressButtonForMnemonic(wxWindow& root, const wxKeyEvent& event);

// A CButtonST whose face is drawn with visual styles (the desktop's theme)
// through a CThemeHelperST when one is attached and themed; classic
// otherwise.
class CXPStyleButtonST : public CButtonST {
 public:
  using CButtonST::CButtonST;
  ~CXPStyleButtonST() override;

  // The helper is not owned and must outlive the button; null means classic.
  void AttachThemeHelper(CThemeHelperST* theme_helper) { m_pTheme = theme_helper; }

  int PaintFace(wxDC* dc, const wxRect& rect) override;
  int PaintEdge(wxDC* dc, const wxRect& rect) override;

  // The push-button state the themed face is drawn in, from the item state
  // and the default and hover flags (disabled, pressed, hot, default, normal).
  int ThemeState() const;

 private:
  CThemeHelperST* m_pTheme = nullptr;
};
