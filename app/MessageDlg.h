#pragma once

#include <wx/artprov.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <functional>
#include <vector>

// One of Kestrin's message boxes: its sign (information, warning, error or
// question, from the wxICON_ bit of `icon`), its text and its buttons, the
// default one last. The text can be selected and copied; Ctrl+C copies all
// of it while the keyboard is elsewhere. A button with an action does it (once
// the press is done with) and leaves the box open ("Open folder"); any other
// ends the box with its id, as
// Escape ends it with the escape id. However long the text, the box stays
// within the screen's work area: its text wraps narrower on a narrow screen
// and scrolls when it is taller than the screen allows.
class CMessageDlg : public wxDialog {
 public:
  struct Button {
    int id;
    wxString label;
    std::function<void()> action = {};  // none: the button closes the box
  };

  CMessageDlg(wxWindow* parent, const wxString& text, const wxString& title, long icon,
              const std::vector<Button>& buttons, int escape_id);

  // The text as shown (wrapped to the box).
  const wxString& Text() const { return m_text; }
  // The sign's picture: wxART_ERROR, wxART_WARNING, ...
  const wxArtID& Sign() const { return m_sign; }
  wxWindow& TextWindow() const { return *m_textWindow; }
  // Puts the whole text on the clipboard; false without a clipboard.
  bool CopyText() const;

 private:
  void OnCharHook(wxKeyEvent& event);

  wxString m_text;
  wxArtID m_sign;
  wxWindow* m_textWindow = nullptr;
  int m_escapeId;
};
