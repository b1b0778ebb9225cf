#pragma once

#include <wx/bmpbndl.h>
#include <wx/bmpbuttn.h>
#include <wx/containr.h>
#include <wx/control.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

#include "ui/file_chooser.h"

// An edit box holding a file's path with an open-folder button at its right
// end. The button (clicked, or Space or Enter while it has the focus) opens
// the file chooser, and so does Enter in the box unless the program gives
// Enter a job of its own (SetEnterAction); the chosen path is then shown in
// the box, selected. Tab goes from the box to the button and on to the next
// control. A file dropped on it fills the box while it is enabled. The
// program reads the path through GetPathName, GetFileDir and GetFileName,
// with quotes and spaces around a pasted path left out and "~" and "file://"
// expanded.
//
// Its code is split by concern: BrowseCtrl.cpp (building and layout),
// BrowseCtrl_input.cpp (keys and focus) and BrowseCtrl_chooser.cpp (the
// chooser and the paths). It never takes the focus itself, only its box and
// button do, so the toolkit's Tab enters it at the box and Shift+Tab at the
// button.
class CBrowseCtrl : public wxNavigationEnabled<wxControl> {
 public:
  CBrowseCtrl();
  CBrowseCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  // Creates the window and builds the control in it.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  ~CBrowseCtrl() override;

  // The chooser the browse action runs; the toolkit's file dialog by default.
  void SetFileChooser(std::unique_ptr<FileChooser> chooser) { m_chooser = std::move(chooser); }
  // The chooser's title and its filters ("Lists (*.txt)|*.txt|All files|*").
  void SetChooserText(const wxString& title, const wxString& filter) {
    m_sTitle = title;
    m_sFilter = filter;
  }
  // The button's tooltip, saying what it opens ("Browse" until set); it is
  // also the button's name to assistive technology, without a closing "…".
  void SetButtonToolTip(const wxString& text);
  // The static text that says what the box is for ("1.  Find the file:"):
  // assistive technology names the box by it.
  void SetLabelText(wxWindow& label);
  using wxControl::SetLabelText;  // the control's own label, a text
  // What Enter in the box does instead of opening the chooser (the step's
  // own button); none: it opens the chooser.
  void SetEnterAction(std::function<void()> action) { m_enterAction = std::move(action); }
  // Puts `path` in the box as if typed (a dropped file).
  void SetPathName(const wxString& path);
  // Puts a dropped file's path in the box; false, and nothing put, while the
  // control is disabled.
  bool TakeDroppedFile(const wxString& path);

  // The box's text as the user left it after the last choice, or the chosen
  // path when the box was not changed since; empty when there is neither.
  wxString GetPathName() const;
  // The folder of the full form of GetPathName (no trailing "/"); empty when
  // the path cannot be expanded.
  wxString GetFileDir() const;
  // The last component of the full form of GetPathName; empty when the path
  // cannot be expanded.
  wxString GetFileName() const;

  // Opens the chooser, then tells the parent with a wxEVT_BUTTON command
  // carrying this control's id, whatever the outcome.
  void DoBrowse();
  // 1 when a file was chosen, 2 when cancelled or a chooser is already open.
  int RunChooser();

  bool Enable(bool enable = true) override;
  // Focus given to the control (the dialog's first focus) goes to its box.
  void SetFocus() override;

  wxTextCtrl* GetEditBox() const { return m_edit; }
  wxBitmapButton* GetButton() const { return m_button; }
  // The open-folder picture the button shows: the desktop theme's, drawn
  // for the size and scale it is shown at.
  const wxBitmapBundle& GetButtonBitmap() const { return m_buttonBitmap; }
  bool IsBusy() const { return m_bBusy; }

  // The side of the open-folder picture for a font of `char_height` pixels:
  // the largest of the usual icon sizes (16, 24, 32, 48) that is no taller
  // than the text, so the picture grows with the font.
  static int PictureSideFor(int char_height);

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void BuildControl();
  void UpdateLayout();
  int ChooseFile();
  void SelectAllText();
  void RemoveSelection();

  void OnSize(wxSizeEvent& event);
  void OnButtonClicked(wxCommandEvent& event);
  void OnButtonKeyDown(wxKeyEvent& event);
  void OnEditChange(wxCommandEvent& event);
  void OnEditKeyDown(wxKeyEvent& event);
  void OnEditSetFocus(wxFocusEvent& event);
  void OnEditKillFocus(wxFocusEvent& event);

  wxTextCtrl* m_edit = nullptr;
  wxBitmapButton* m_button = nullptr;
  wxBitmapBundle m_buttonBitmap;
  bool m_bEditFocused = false;
  bool m_bBusy = false;
  wxString m_sTitle;
  wxString m_sFilter = "All files (*)|*";
  wxString m_sChosen;
  bool m_bTyped = true;
  wxString m_sPath;
  std::unique_ptr<FileChooser> m_chooser;
  std::function<void()> m_enterAction;
};
