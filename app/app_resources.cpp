/*
 * Decodes PNG pictures embedded in the program and turns them into bitmaps or an icon bundle. Both
 * public functions find their data through LoadImage, by file name, and treat an image that is not
 * OK as a missing picture.
 */
#include "app/app_resources.h"

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/embedded_files.h"

namespace {

constexpr std::array kIconSizes = {16, 32, 48, 64, 128, 256};

wxImage LoadImage(std::string_view file_name) {
  // Lets pictures load even before the application has registered its image handlers.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  for (const EmbeddedFile& file : EmbeddedFiles()) {
    if (file.name != file_name) continue;
    wxMemoryInputStream stream(file.data, file.size);
    return wxImage(stream, wxBITMAP_TYPE_PNG);
  }
  return {};
}

std::string IconFileName(int size) { return "kestrin-" + std::to_string(size) + ".png"; }

}  // namespace

wxBitmap ResourceBitmap(std::string_view name, const wxSize& logical_size, double scale) {
  if (logical_size.x <= 0 || logical_size.y <= 0 || scale <= 0) return {};
  const wxSize size(static_cast<int>(logical_size.x * scale),
                    static_cast<int>(logical_size.y * scale));
  wxImage image;
  if (name == "kestrin") {
    // The smallest drawing at least as big as the space, so it only shrinks.
    const int side = std::min(size.x, size.y);
    const auto fit =
        std::find_if(kIconSizes.begin(), kIconSizes.end(), [side](int s) { return s >= side; });
    image = LoadImage(IconFileName(fit == kIconSizes.end() ? kIconSizes.back() : *fit));
  } else {
    image = LoadImage(std::string(name) + ".png");
  }
  if (!image.IsOk()) return {};
  // The tighter side decides, so the shape is kept: a 64 by 64 image for a 40 by 20 space gives
  // min(0.625, 0.3125) and becomes 20 by 20. A smaller image is not enlarged.
  const double shrink = std::min(static_cast<double>(size.x) / image.GetWidth(),
                                 static_cast<double>(size.y) / image.GetHeight());
  if (shrink < 1.0) {
    const int width = std::max(1, static_cast<int>(image.GetWidth() * shrink));
    const int height = std::max(1, static_cast<int>(image.GetHeight() * shrink));
    image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
  }
  // The bitmap's logical size is its pixels divided by the scale: 32 pixels at scale 2 take up 16.
  return wxBitmap(image, -1, scale);
}

wxIconBundle ApplicationIcons() {
  wxIconBundle icons;
  for (int size : kIconSizes) {
    const wxImage image = LoadImage(IconFileName(size));
    if (!image.IsOk()) continue;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    icons.AddIcon(icon);
  }
  return icons;
}
