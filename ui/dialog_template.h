#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <span>
#include <string_view>
#include <vector>

class wxDialog;
class wxWindow;
class wxScrolledWindow;

// The dialogs are laid out in dialog units, as resource templates are: 4 units
// across are the average width of a letter of the dialog's font, 8 units down
// its height, so the layout grows with the font. The font is the desktop's
// own, at its own size: texts are never shrunk to fit. A text that needs more
// lines than its rectangle holds grows downwards and pushes down what lies
// below it (ui/template_layout.h); a dialog wider than the screen is squeezed
// across, so that its texts wrap; one taller than the screen scrolls.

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

// The picture `name` fitted to `size`, for a Bitmap or Icon control, drawn
// for a screen of `scale` pixels to the point; an invalid bitmap when there
// is no such picture.
using TemplatePictures = wxBitmap (*)(std::string_view name, const wxSize& size, double scale);

struct DialogTemplate {
  int id;
  const char* caption;
  int cx, cy;
  std::span<const TemplateControl> controls;
  // Where the Bitmap and Icon controls find their pictures; none: empty.
  TemplatePictures pictures = nullptr;
};

// The room a dialog has on the screen `window` is on: the work area less its
// frame and title bar.
wxSize RoomOnScreen(const wxWindow& window);

// A dialog is squeezed across to no less than this share of its width; past
// that it scrolls across too.
inline constexpr double kNarrowestShare = 0.6;

// The colours a template's dialog is drawn in, the desktop theme's for a page
// of text (its window and window-text colours): black on white in a light
// theme, light on dark in a dark one, the contrast theme's own in a high
// contrast one.
wxColour PageColour();
wxColour PageTextColour();

// Gives `page` (the window the controls live in) and every static text and
// frame in it the page colours of this moment. A dialog built from a template
// does so again whenever the desktop's theme changes.
void ApplyPageColours(wxWindow& page);

// Gives `dialog` the template's caption and the page colours, then creates
// the controls in template order, which is also the tab order, each in its
// rectangle as laid out above for `room` (RoomOnScreen unless given). With a
// `scroller` (a window filling the dialog) the controls go into it and the
// dialog takes as much of the layout as `room` holds, the scroller scrolling
// over the rest; without one they go into the dialog, which takes the whole
// layout. Returns the windows in template order.
std::vector<wxWindow*> BuildFromTemplate(wxDialog& dialog, const DialogTemplate& dialog_template,
                                         wxScrolledWindow* scroller = nullptr,
                                         wxSize room = wxDefaultSize);
