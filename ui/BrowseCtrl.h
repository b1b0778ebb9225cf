#pragma once

#include <wx/control.h>
#include <wx/textctrl.h>

#include <memory>

#include "ui/file_chooser.h"

// An edit box holding a file's path with a small open-folder button at its
// right end. The button, Enter in the box, or space on the control opens the
// file chooser; the chosen path is then shown in the box, selected. A file
// dropped on it fills the box while it is enabled. The program reads the path
// through GetPathName, GetFileDir and GetFileName, with "~" and "file://"
// typed paths expanded.
//
// Its code is split by concern: BrowseCtrl.cpp (building and layout),
// BrowseCtrl_paint.cpp, BrowseCtrl_input.cpp (pointer, keys, focus) and
// BrowseCtrl_chooser.cpp (the chooser and the paths).
class CBrowseCtrl : public wxControl {
 public:
  // The box's window id, for tests that look it up.
  static constexpr int kEditId = 12345;
  static constexpr int kGlyphSize = 16;
  static constexpr int kButtonWidth = kGlyphSize + 11;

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

  // Paints the button area (frame and picture) onto any DC.
  void PaintButton(wxDC& dc);

  bool Enable(bool enable = true) override;
  // Focus given to the control (Tab, the dialog's first focus) goes to its
  // box; only a click on the button leaves it on the control itself.
  void SetFocus() override;

  wxTextCtrl* GetEditBox() const { return m_edit; }
  const wxRect& GetButtonRect() const { return m_rcButton; }
  const wxRect& GetGlyphRect() const { return m_rcGlyph; }
  const wxRect& GetEditRect() const { return m_rcEdit; }
  bool IsPressed() const { return m_bPressed; }
  bool IsHover() const { return m_bHover; }
  bool IsBusy() const { return m_bBusy; }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void BuildControl();
  bool CreateEditBox();
  void UpdateLayout(bool move_edit);
  int ChooseFile();
  void PaintFrame(wxDC& dc, const wxColour& face);
  void PaintGlyph(wxDC& dc, const wxRect& rect, const wxColour& face);
  void FocusEditBox();
  void SelectAllText();
  void RemoveSelection();
  void EndHover();

  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseLeave(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnEditChange(wxCommandEvent& event);
  void OnEditKeyDown(wxKeyEvent& event);
  void OnEditSetFocus(wxFocusEvent& event);
  void OnEditKillFocus(wxFocusEvent& event);
  void OnEditEnter(wxMouseEvent& event);

  wxRect m_rcButton;
  wxRect m_rcGlyph;
  wxRect m_rcEdit;
  wxTextCtrl* m_edit = nullptr;
  bool m_bEditFocused = false;
  bool m_bPressed = false;
  bool m_bHover = false;
  wxString m_sTooltip = "Browse";
  bool m_bBusy = false;
  wxString m_sTitle;
  wxString m_sFilter = "All files (*)|*";
  wxString m_sChosen;
  bool m_bTyped = true;
  wxString m_sPath;
  std::unique_ptr<FileChooser> m_chooser;
};
