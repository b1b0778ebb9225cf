#pragma once

#include <wx/brush.h>
#include <wx/dialog.h>
#include <wx/scrolwin.h>

#include <vector>

#include "ui/dialog_template.h"

// A dialog built from its template: the layer between wxDialog and a
// program's main dialog. Its controls live in a window that fills it and
// scrolls when the screen is too small for the whole layout. It owns the
// brush of its page colour (the theme's, ui/dialog_template.h), updates its controls at
// idle time and ends modal runs through OnOK and OnCancel. Escape and the
// close box give OnCancel; Alt and a self-painted button's mnemonic press it.
class CBaseDialog : public wxDialog {
 public:
  CBaseDialog(const DialogTemplate& dialog_template, wxWindow* parent);
  ~CBaseDialog() override;

  // Saves the controls through DoDataExchange, then ends with wxID_OK; stays
  // open when the exchange fails.
  virtual void OnOK();
  // Ends with wxID_CANCEL.
  virtual void OnCancel();

  // Loading and saving run DoDataExchange after the validators.
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  // The windows of the template's controls, in template order (tab order).
  const std::vector<wxWindow*>& TemplateWindows() const { return m_templateWindows; }
  const DialogTemplate& Template() const { return m_template; }
  // The window the controls live in (the parent of every control a program
  // adds in a placeholder's stead).
  wxScrolledWindow& ContentWindow() const { return *m_content; }
  // The page colour's brush, as the theme has it now.
  const wxBrush& PageBrush() const { return m_brush; }

 protected:
  // Binds controls to the dialog's members (loading) or takes their values
  // (saving); false keeps the dialog open.
  virtual bool DoDataExchange(bool saving);
  // Runs when the dialog is first shown: loads the controls; returns true.
  virtual bool OnInitDialog();

  // Puts `control`, already created with the template's id, in the place of
  // the template's placeholder with that id: same rectangle, same tab
  // position; the placeholder is destroyed. False when there is none.
  bool ReplaceTemplateControl(int id, wxWindow& control);
  // The rectangle and text of the template's window with `id`.
  wxWindow* TemplateWindow(int id) const;

  // The page colour, for the static texts; lives as long as the dialog
  // object and follows the theme.
  wxBrush m_brush;

 private:
  void OnInitDialogEvent(wxInitDialogEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnSysColourChanged(wxSysColourChangedEvent& event);

  const DialogTemplate& m_template;
  wxScrolledWindow* m_content = nullptr;
  std::vector<wxWindow*> m_templateWindows;
};
