#include "app/MessageDlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>

#include "app/app_resources.h"
#include "app/wrap_text.h"
#include "ui/dialog_template.h"
#include "ui/selectable_text.h"

namespace {

wxArtID SignOf(long icon) {
  if ((icon & wxICON_ERROR) != 0) return wxART_ERROR;
  if ((icon & wxICON_WARNING) != 0) return wxART_WARNING;
  if ((icon & wxICON_QUESTION) != 0) return wxART_QUESTION;
  return wxART_INFORMATION;
}

// Moves `window` wholly into the work area of its screen, as far as it fits.
void KeepInWorkArea(wxWindow& window) {
  const int display = wxDisplay::GetFromWindow(&window);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
  wxRect rect = window.GetRect();
  rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
  rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
  window.Move(rect.GetPosition());
}

}  // namespace

CMessageDlg::CMessageDlg(wxWindow* parent, const wxString& text, const wxString& title, long icon,
                         const std::vector<Button>& buttons, int escape_id)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_sign(SignOf(icon)),
      m_escapeId(escape_id) {
  SetIcons(ApplicationIcons());
  const int border = wxSizerFlags::GetDefaultBorder();
  const wxSize sign_size(2 * GetCharHeight(), 2 * GetCharHeight());
  auto* sign = new wxStaticBitmap(
      this, wxID_ANY, wxArtProvider::GetBitmapBundle(m_sign, wxART_MESSAGE_BOX, sign_size));

  // The room the screen leaves for the text: the work area less the frame,
  // the sign, the buttons and the borders between them.
  const wxSize room = RoomOnScreen(parent != nullptr ? *parent : static_cast<wxWindow&>(*this));
  const int button_height = 2 * GetCharHeight() + 2 * border;
  const wxSize most(std::max(room.x - sign_size.x - 6 * border, 20 * GetCharWidth()),
                    std::max(room.y - button_height - 6 * border, 3 * GetCharHeight()));
  // Lines too wide for a narrow screen wrap again there.
  const std::size_t columns = static_cast<std::size_t>(std::max(most.x / GetCharWidth() - 2, 20));
  m_text = WrapText(text, std::min(columns, kMessageWidth));
  m_textWindow = CreateSelectableText(this, m_text, most);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(sign, wxSizerFlags().Top().Border(wxALL, 2 * border));
  top->Add(m_textWindow, wxSizerFlags(1).Expand().Border(wxTOP | wxRIGHT | wxBOTTOM, 2 * border));

  // The buttons that do something and leave the box open at the left, the
  // others at the right with the default one last.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  wxButton* default_button = nullptr;
  bool gap = false;
  for (const Button& button : buttons) {
    auto* shown = new wxButton(this, button.id, button.label);
    if (button.action) {
      // After the press is done with: what it does may open a box of its
      // own, whose modal loop would hold up whoever pressed (a screen
      // reader's call through AT-SPI waits for its answer).
      shown->Bind(wxEVT_BUTTON,
                  [this, action = button.action](wxCommandEvent&) { CallAfter(action); });
      row->Add(shown, wxSizerFlags().Border(wxRIGHT));
    } else {
      if (!gap) row->AddStretchSpacer();
      gap = true;
      shown->Bind(wxEVT_BUTTON, [this, id = button.id](wxCommandEvent&) { EndModal(id); });
      row->Add(shown, wxSizerFlags().Border(wxLEFT));
      default_button = shown;
    }
  }
  if (!gap) row->AddStretchSpacer();

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(top, wxSizerFlags(1).Expand());
  column->Add(row, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 2 * border));
  SetSizerAndFit(column);
  if (default_button != nullptr) {
    default_button->SetDefault();
    default_button->SetFocus();
  }
  Bind(wxEVT_CHAR_HOOK, &CMessageDlg::OnCharHook, this);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(m_escapeId); });
  CentreOnParent();
  KeepInWorkArea(*this);
}

bool CMessageDlg::CopyText() const {
  wxClipboardLocker clipboard;
  if (!clipboard) return false;
  return wxTheClipboard->SetData(new wxTextDataObject(m_text));
}

void CMessageDlg::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
    EndModal(m_escapeId);
    return;
  }
  // Ctrl+C copies the whole text, unless the keyboard is in the text, which
  // copies what is selected there.
  const wxWindow* focus = FindFocus();
  const bool in_text =
      focus != nullptr && (focus == m_textWindow || focus->GetParent() == m_textWindow);
  if (event.GetKeyCode() == 'C' && event.GetModifiers() == wxMOD_CONTROL && !in_text) {
    CopyText();
    return;
  }
  event.Skip();
}
