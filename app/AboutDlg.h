#pragma once

#include <wx/dialog.h>

#include <vector>

// The about box: the icon, "Kestrin Version" and the project's version, the
// copyright line, OK and the notice of GNU Nettle's licence. OK, Escape and
// the close box close it.
class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* parent = nullptr);

  // The windows of the template's controls, in template order.
  const std::vector<wxWindow*>& TemplateWindows() const { return m_templateWindows; }

 private:
  std::vector<wxWindow*> m_templateWindows;
};
