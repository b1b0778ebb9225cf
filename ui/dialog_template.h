#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <functional>
#include <span>
#include <string_view>
#include <vector>

class wxDialog;
class wxWindow;

// The dialogs are laid out in dialog units, as resource templates are: 4 units
// across are the average width of a letter of the dialog's font, 8 units down
// its height, so the layout grows with the font.

enum class TemplateKind {
  Static,         // text, left-aligned
  StaticCentred,  // text, centred
  PushButton,     // a button, or a placeholder the dialog binds to its own control
  DefPushButton,  // the default push button
  Bitmap,         // a picture from the template's pictures; `text` names it
  Icon,           // an icon from the template's pictures; `text` names it
  GroupBox,       // a frame drawn around other controls
};

struct TemplateControl {
  TemplateKind kind;
  int id;  // -1 for every control the code never addresses
  int x, y, cx, cy;
  const char* text;
};

// The picture `name` fitted to `size`, for a Bitmap or Icon control; an
// invalid bitmap when there is no such picture.
using TemplatePictures = wxBitmap (*)(std::string_view name, const wxSize& size);

struct DialogTemplate {
  int id;
  const char* caption;
  int cx, cy;
  int point_size;
  std::span<const TemplateControl> controls;
  // Where the Bitmap and Icon controls find their pictures; none: empty.
  TemplatePictures pictures = nullptr;
};

// The smallest face a dialog is shrunk to on a small screen.
inline constexpr int kSmallestPointSize = 5;

// The largest point size from `wanted` down to kSmallestPointSize at which
// the dialog (`size_at` gives its client size for a point size) fits `room`;
// kSmallestPointSize when none does.
int FittingPointSize(int wanted, const std::function<wxSize(int points)>& size_at,
                     const wxSize& room);

// Gives `dialog` the template's caption, a sans-serif font of its point size
// (smaller when the dialog would not fit the screen),
// a white background and its client size, then creates the controls in
// template order, which is also the tab order. Each control covers exactly its
// rectangle; texts wrap inside it, and one that still does not fit is drawn a
// point smaller. Returns the windows in template order.
std::vector<wxWindow*> BuildFromTemplate(wxDialog& dialog, const DialogTemplate& dialog_template);
