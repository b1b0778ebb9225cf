/*
 * Swaps six system colours for a dark or a black scheme while an object lives, then restores them.
 * The earlier colours sit in one file-wide array, so two such objects must not live at once.
 */
#include <wx/app.h>
#include <wx/msw/private.h>

#include <array>

#include "support/toolkit_theme.h"

namespace kestrin::testing {

namespace {

constexpr std::array<int, 6> kElements = {COLOR_WINDOW,  COLOR_WINDOWTEXT, COLOR_BTNFACE,
                                          COLOR_BTNTEXT, COLOR_3DFACE,     COLOR_GRAYTEXT};
std::array<COLORREF, kElements.size()> g_earlier{};

}  // namespace

DesktopTheme::DesktopTheme(Kind kind) {
  for (std::size_t i = 0; i < kElements.size(); ++i) g_earlier[i] = ::GetSysColor(kElements[i]);
  const COLORREF page = kind == kDark ? RGB(32, 32, 32) : RGB(0, 0, 0);
  const COLORREF text = kind == kDark ? RGB(230, 230, 230) : RGB(255, 255, 255);
  // Paired with kElements by position. COLOR_3DFACE is another name for COLOR_BTNFACE, so both
  // entries carry the same grey.
  const std::array<COLORREF, kElements.size()> dark = {
      page, text, RGB(48, 48, 48), text, RGB(48, 48, 48), RGB(160, 160, 160)};
  ::SetSysColors(static_cast<int>(kElements.size()), kElements.data(), dark.data());
  if (wxTheApp != nullptr) wxTheApp->Yield(true);
}

DesktopTheme::~DesktopTheme() {
  ::SetSysColors(static_cast<int>(kElements.size()), kElements.data(), g_earlier.data());
  if (wxTheApp != nullptr) wxTheApp->Yield(true);
}

}  // namespace kestrin::testing
