/*
 * Builds the dialog in one pass and keeps only the path box as a member, which CopyPath reads at
 * each press.
 */
#include "app/FolderPathDlg.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/message_box_sink.h"

CFolderPathDlg::CFolderPathDlg(wxWindow* parent, const wxString& path, Kind kind)
    : wxDialog(parent, wxID_ANY, ApplicationTitle(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* text = new wxStaticText(
      this, wxID_ANY,
      kind == kNoFileManager
          ? "No file manager could be opened. The files are in this folder; copy its path to "
            "open it yourself:"
          : "No program could be opened for this file. Copy its path to open it yourself:");
  // Wrapped before SetSizerAndFit measures it, to the 220 dialog units the path box also gets;
  // unwrapped, the sentence would stretch the dialog to one long line.
  text->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
  column->Add(text, wxSizerFlags().Border(wxALL).Expand());
  m_path = new wxTextCtrl(this, wxID_ANY, path, wxDefaultPosition,
                          wxSize(ConvertDialogToPixels(wxSize(220, 0)).x, -1), wxTE_READONLY);
  column->Add(m_path, wxSizerFlags().Border(wxLEFT | wxRIGHT).Expand());
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* copy = new wxButton(this, kCopyPathId, "&Copy path");
  buttons->Add(copy, wxSizerFlags().Border(wxRIGHT));
  buttons->Add(new wxButton(this, wxID_OK, "&OK"));
  column->Add(buttons, wxSizerFlags().Border(wxALL).Right());
  SetSizerAndFit(column);
  copy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CopyPath(); });
  SetAffirmativeId(wxID_OK);
  // With no Cancel button, Escape and the close box act as OK, so they end the dialog with wxID_OK
  // too.
  SetEscapeId(wxID_OK);
  // Selected, so that Ctrl+C copies it at once.
  m_path->SetFocus();
  m_path->SelectAll();
  CentreOnParent();
}

bool CFolderPathDlg::CopyPath() {
  // The locker closes the clipboard again on either return.
  wxClipboardLocker clipboard;
  if (!clipboard) return false;
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  return wxTheClipboard->SetData(new wxTextDataObject(m_path->GetValue()));
}
