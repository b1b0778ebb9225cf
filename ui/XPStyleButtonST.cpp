/*
 * Paints a button's face through the attached theme helper, falling back to CButtonST's classic
 * painting without a helper, visual styles or theme data.
 */
#include "ui/BtnST.h"

CXPStyleButtonST::~CXPStyleButtonST() = default;

int CXPStyleButtonST::ThemeState() const {
  // Later tests override earlier ones: a default button under the mouse ends as PBS_HOT, and
  // disabled beats everything.
  int state = PBS_NORMAL;
  if (m_bIsDefault) state = PBS_DEFAULTED;
  if (m_bMouseOnButton) state = PBS_HOT;
  if (m_bIsPressed) state = PBS_PRESSED;
  if (m_bIsDisabled) state = PBS_DISABLED;
  return state;
}

int CXPStyleButtonST::PaintFace(wxDC* dc, const wxRect& rect) {
  if (m_pTheme == nullptr || !m_pTheme->IsAppThemed()) return CButtonST::PaintFace(dc, rect);
  ThemeHandle theme = m_pTheme->OpenThemeData(this, u"BUTTON");
  if (theme == nullptr) return CButtonST::PaintFace(dc, rect);
  m_pTheme->DrawThemeBackground(theme, *dc, BP_PUSHBUTTON, ThemeState(), rect);
  m_pTheme->CloseThemeData(theme);
  return 0;
}

int CXPStyleButtonST::PaintEdge(wxDC* dc, const wxRect& rect) {
  if (m_pTheme != nullptr && m_pTheme->IsAppThemed()) return 0;
  return CButtonST::PaintEdge(dc, rect);
}
