#include "ui/BtnST.h"

namespace {

ThemeRect ToThemeRect(const wxRect& r) {
  return ThemeRect{r.x, r.y, r.x + r.width, r.y + r.height};
}

}  // namespace

CXPStyleButtonST::~CXPStyleButtonST() = default;

int CXPStyleButtonST::ThemeState() const {
  int state = PBS_NORMAL;
  if (m_bIsDefault) state = PBS_DEFAULTED;
  if (m_bMouseOnButton) state = PBS_HOT;
  if (m_bIsPressed) state = PBS_PRESSED;
  if (m_bIsDisabled) state = PBS_DISABLED;
  return state;
}

int CXPStyleButtonST::PaintFace(wxDC* dc, const wxRect& rect) {
  if (m_pTheme == nullptr || !m_pTheme->IsAppThemed()) return CButtonST::PaintFace(dc, rect);
  HTHEME theme = m_pTheme->OpenThemeData(static_cast<wxWindow*>(this), u"BUTTON");
  if (theme == nullptr) return CButtonST::PaintFace(dc, rect);
  const ThemeRect area = ToThemeRect(rect);
  m_pTheme->DrawThemeBackground(theme, dc, BP_PUSHBUTTON, ThemeState(), &area, nullptr);
  m_pTheme->CloseThemeData(theme);
  return 0;
}

int CXPStyleButtonST::PaintEdge(wxDC* dc, const wxRect& rect) {
  if (m_pTheme != nullptr && m_pTheme->IsAppThemed()) return 0;
  return CButtonST::PaintEdge(dc, rect);
}
