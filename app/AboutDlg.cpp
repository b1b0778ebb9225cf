/*
 * Creates the window first, because the template's controls need an existing parent, and only then
 * sets the icons, the closing ids and the position.
 */
#include "app/AboutDlg.h"

#include "app/app_resources.h"
#include "app/kestrin_templates.h"

CAboutDlg::CAboutDlg(wxWindow* parent) {
  const DialogTemplate& about = AboutDialogTemplate();
  Create(parent, wxID_ANY, wxString::FromUTF8(about.caption), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  m_templateWindows = BuildFromTemplate(*this, about);
  SetIcons(ApplicationIcons());
  SetAffirmativeId(wxID_OK);
  SetEscapeId(wxID_OK);
  CentreOnParent();
}
