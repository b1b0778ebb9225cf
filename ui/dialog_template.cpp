#include "ui/dialog_template.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "ui/template_layout.h"

namespace {

using enum TemplateKind;

// The height `label` needs to show `text` whole, wrapped at `width` pixels;
// the label is left wrapped there.
int WrappedHeight(wxStaticText& label, const wxString& text, int width) {
  label.SetLabel(text);
  // The toolkit lays a label's text out a little wider than a DC measures
  // it, at some scales, and would break a line that just fits once more,
  // losing the label's last line: wrap a letter short of the width.
  label.Wrap(std::max(width - label.GetCharWidth(), 1));
  // A break between two spaces ("Wait!  The") leaves the second at the start
  // of the next line: it goes to the end of the line before, where it shows
  // nothing.
  wxString wrapped = label.GetLabel();
  if (wrapped.Replace("\n ", " \n") > 0) label.SetLabel(wrapped);
  wxClientDC dc(&label);
  dc.SetFont(label.GetFont());
  return dc.GetMultiLineTextExtent(label.GetLabel()).y;
}

FlowKind FlowKindOf(TemplateKind kind) {
  switch (kind) {
    case Static:
    case StaticCentred:
      return FlowKind::kText;
    case GroupBox:
      return FlowKind::kFrame;
    default:
      return FlowKind::kFixed;
  }
}

wxWindow* CreateControl(wxWindow& parent, const TemplateControl& control, const wxRect& rect) {
  // Only ids the code addresses are real ids; -1 lets the toolkit pick one.
  const wxWindowID id = control.id == -1 ? wxID_ANY : control.id;
  const wxString text = wxString::FromUTF8(control.text);
  switch (control.kind) {
    case Static:
    case StaticCentred: {
      const long align = control.kind == StaticCentred ? wxALIGN_CENTRE_HORIZONTAL : wxALIGN_LEFT;
      return new wxStaticText(&parent, id, text, rect.GetPosition(), rect.GetSize(),
                              align | wxST_NO_AUTORESIZE);
    }
    case PushButton:
    case DefPushButton: {
      auto* button = new wxButton(&parent, id, text, rect.GetPosition(), rect.GetSize());
      if (control.kind == DefPushButton) button->SetDefault();
      return button;
    }
    case Bitmap:
    case Icon:
      // The picture comes once the layout has given the control its size.
      return new wxStaticBitmap(&parent, id, wxBitmap(), rect.GetPosition(), rect.GetSize());
    case GroupBox:
      return new wxStaticBox(&parent, id, text, rect.GetPosition(), rect.GetSize());
  }
  return nullptr;
}

}  // namespace

wxColour PageColour() { return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW); }
wxColour PageTextColour() { return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT); }

void ApplyPageColours(wxWindow& page) {
  const wxColour background = PageColour();
  const wxColour text = PageTextColour();
  page.SetBackgroundColour(background);
  page.SetForegroundColour(text);
  for (wxWindow* window : page.GetChildren()) {
    // A frame takes the text colour only: a background of its own would
    // cover what it frames.
    if (dynamic_cast<wxStaticBox*>(window) != nullptr) {
      window->SetForegroundColour(text);
    } else if (dynamic_cast<wxStaticText*>(window) != nullptr) {
      window->SetForegroundColour(text);
      window->SetBackgroundColour(background);
    } else {
      continue;
    }
    window->Refresh();
  }
  page.Refresh();
}

wxSize RoomOnScreen(const wxWindow& window) {
  const int display = wxDisplay::GetFromWindow(&window);
  const wxRect work_area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
  // Room left for the window's frame and title bar.
  return wxSize(work_area.width - 16, work_area.height - 48);
}

std::vector<wxWindow*> BuildFromTemplate(wxDialog& dialog, const DialogTemplate& dialog_template,
                                         wxScrolledWindow* scroller, wxSize room) {
  dialog.SetTitle(wxString::FromUTF8(dialog_template.caption));
  dialog.SetBackgroundColour(PageColour());
  wxWindow& parent = scroller != nullptr ? static_cast<wxWindow&>(*scroller) : dialog;
  if (room == wxDefaultSize) room = RoomOnScreen(dialog);

  // Dialog units follow the parent's font: the desktop's.
  const wxSize full = parent.ConvertDialogToPixels(wxSize(dialog_template.cx, dialog_template.cy));
  std::vector<wxWindow*> windows;
  std::vector<FlowItem> items;
  for (const TemplateControl& control : dialog_template.controls) {
    const wxRect rect(parent.ConvertDialogToPixels(wxPoint(control.x, control.y)),
                      parent.ConvertDialogToPixels(wxSize(control.cx, control.cy)));
    windows.push_back(CreateControl(parent, control, rect));
    items.push_back({rect, FlowKindOf(control.kind)});
  }
  const auto lay_out = [&](int width) {
    const double share =
        std::clamp(static_cast<double>(width) / std::max(full.x, 1), kNarrowestShare, 1.0);
    return LayOutFlow(items, full, share, [&](std::size_t i, int text_width) {
      auto* label = static_cast<wxStaticText*>(windows[i]);
      return WrappedHeight(*label, wxString::FromUTF8(dialog_template.controls[i].text),
                           text_width);
    });
  };
  FlowLayout layout = lay_out(room.x);
  // A bar to scroll down takes room across: lay out again in what is left.
  const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &parent);
  const bool scrolls_down = scroller != nullptr && layout.size.y > room.y;
  if (scrolls_down) layout = lay_out(room.x - bar);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const TemplateControl& control = dialog_template.controls[i];
    if ((control.kind == Bitmap || control.kind == Icon) && dialog_template.pictures != nullptr) {
      static_cast<wxStaticBitmap*>(windows[i])
          ->SetBitmap(dialog_template.pictures(control.text, layout.rects[i].GetSize(),
                                               parent.GetContentScaleFactor()));
    }
    // After the picture, which would size the control to itself.
    windows[i]->SetSize(layout.rects[i]);
  }

  ApplyPageColours(parent);
  // The theme may change while the dialog is open (a dark one chosen).
  dialog.Bind(wxEVT_SYS_COLOUR_CHANGED, [&dialog, &parent](wxSysColourChangedEvent& event) {
    event.Skip();
    dialog.SetBackgroundColour(PageColour());
    ApplyPageColours(parent);
  });
  if (scroller == nullptr) {
    dialog.SetClientSize(layout.size);
    return windows;
  }
  scroller->SetVirtualSize(layout.size);
  scroller->SetScrollRate(parent.GetCharWidth(), parent.GetCharHeight());
  const bool scrolls_across = layout.size.x + (scrolls_down ? bar : 0) > room.x;
  dialog.SetClientSize(std::min(layout.size.x + (scrolls_down ? bar : 0), room.x),
                       std::min(layout.size.y + (scrolls_across ? bar : 0), room.y));
  return windows;
}
