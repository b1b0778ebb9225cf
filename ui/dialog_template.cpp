#include "ui/dialog_template.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

using enum TemplateKind;

bool Fits(const wxStaticText& label, const wxSize& size) {
  wxClientDC dc(const_cast<wxStaticText*>(&label));
  dc.SetFont(label.GetFont());
  const wxSize text = dc.GetMultiLineTextExtent(label.GetLabel());
  return text.x <= size.x && text.y <= size.y;
}

// Wraps `text` inside `size`. The rectangles were measured for a narrower
// face than most desktops have; a text that still does not fit gets its font
// a point smaller at a time (whole points: the toolkit draws no fractions),
// down to 6 points (two below the dialog's own face when that was shrunk to
// fit a small screen), so that it shows whole instead of losing its last
// words.
void FitText(wxStaticText& label, const wxString& text, const wxSize& size) {
  label.Wrap(size.x);
  const wxFont font = label.GetFont();
  const int smallest = std::min(6, font.GetPointSize() - 2);
  for (int points = font.GetPointSize() - 1; !Fits(label, size) && points >= smallest; --points) {
    wxFont smaller = font;
    smaller.SetPointSize(points);
    label.SetFont(smaller);
    label.SetLabel(text);
    label.Wrap(size.x);
  }
}

wxWindow* CreateControl(wxDialog& dialog, const DialogTemplate& dialog_template,
                        const TemplateControl& control) {
  const wxPoint pos = dialog.ConvertDialogToPixels(wxPoint(control.x, control.y));
  const wxSize size = dialog.ConvertDialogToPixels(wxSize(control.cx, control.cy));
  // Only ids the code addresses are real ids; -1 lets the toolkit pick one.
  const wxWindowID id = control.id == -1 ? wxID_ANY : control.id;
  const wxString text = wxString::FromUTF8(control.text);
  switch (control.kind) {
    case Static:
    case StaticCentred: {
      const long align = control.kind == StaticCentred ? wxALIGN_CENTRE_HORIZONTAL : wxALIGN_LEFT;
      auto* label = new wxStaticText(&dialog, id, text, pos, size, align | wxST_NO_AUTORESIZE);
      // Every text stands black on white, whatever the desktop's theme says.
      label->SetForegroundColour(*wxBLACK);
      label->SetBackgroundColour(*wxWHITE);
      FitText(*label, text, size);
      return label;
    }
    case PushButton:
    case DefPushButton: {
      auto* button = new wxButton(&dialog, id, text, pos, size);
      if (control.kind == DefPushButton) button->SetDefault();
      return button;
    }
    case Bitmap:
    case Icon: {
      const wxBitmap picture = dialog_template.pictures != nullptr
                                   ? dialog_template.pictures(control.text, size)
                                   : wxBitmap();
      return new wxStaticBitmap(&dialog, id, picture, pos, size);
    }
    case GroupBox:
      return new wxStaticBox(&dialog, id, text, pos, size);
  }
  return nullptr;
}

}  // namespace

int FittingPointSize(int wanted, const std::function<wxSize(int points)>& size_at,
                     const wxSize& room) {
  int points = wanted;
  for (; points > kSmallestPointSize; --points) {
    const wxSize size = size_at(points);
    if (size.x <= room.x && size.y <= room.y) break;
  }
  return points;
}

std::vector<wxWindow*> BuildFromTemplate(wxDialog& dialog, const DialogTemplate& dialog_template) {
  dialog.SetTitle(wxString::FromUTF8(dialog_template.caption));
  // The templates ask for a small sans-serif face; dialog units follow the
  // font, so set it before converting any of them. On a screen too small for
  // the dialog at that size (large scaling), a smaller face keeps every
  // control on the screen.
  const int display = wxDisplay::GetFromWindow(&dialog);
  const wxRect work_area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
  // Room left for the window's frame and title bar.
  const wxSize room(work_area.width - 16, work_area.height - 48);
  const int points = FittingPointSize(
      dialog_template.point_size,
      [&](int size) {
        dialog.SetFont(wxFontInfo(size).Family(wxFONTFAMILY_SWISS));
        return dialog.ConvertDialogToPixels(wxSize(dialog_template.cx, dialog_template.cy));
      },
      room);
  dialog.SetFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS));
  dialog.SetBackgroundColour(*wxWHITE);
  dialog.SetClientSize(
      dialog.ConvertDialogToPixels(wxSize(dialog_template.cx, dialog_template.cy)));
  std::vector<wxWindow*> windows;
  windows.reserve(dialog_template.controls.size());
  for (const TemplateControl& control : dialog_template.controls)
    windows.push_back(CreateControl(dialog, dialog_template, control));
  return windows;
}
