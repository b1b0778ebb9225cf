/*
 * Asks a window's client area for its MSAA object and reads role and name from it as UTF-8. What
 * cannot be read stays empty.
 */
#include <wx/msw/private.h>
#include <wx/window.h>
// After the wx headers, which bring in windows.h.
#include <oleacc.h>

#include "support/toolkit_accessibility.h"

namespace kestrin::testing {

namespace {

std::string Narrow(const wchar_t* text) {
  if (text == nullptr) return {};
  return wxString(text).utf8_string();
}

}  // namespace

AccessibleFacts AccessibleFactsOf(wxWindow& window) {
  AccessibleFacts facts;
  IAccessible* accessible = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(window.GetHWND(), static_cast<DWORD>(OBJID_CLIENT),
                                          IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr)
    return facts;
  // CHILDID_SELF asks about the object itself, not one of its children.
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role;
  ::VariantInit(&role);
  // A role may also come as a string; only a numeric one can be looked up with GetRoleTextW.
  if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) {
    wchar_t text[128] = {};
    ::GetRoleTextW(static_cast<DWORD>(role.lVal), text, 128);
    facts.role = Narrow(text);
  }
  ::VariantClear(&role);
  // The caller owns the string that get_accName returns, so it is freed once copied.
  BSTR name = nullptr;
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
    facts.name = Narrow(name);
    ::SysFreeString(name);
  }
  accessible->Release();
  return facts;
}

}  // namespace kestrin::testing
