/*
 * Breaks a caption into lines and centres the block they form in a button's area. LayoutCaption
 * wraps to the area's width, then measures the lines with the same DC, so the caption's font must
 * be set on it beforehand.
 */
#include "ui/caption_layout.h"

#include <wx/tokenzr.h>

#include <algorithm>

std::vector<wxString> WrapWords(const wxDC& dc, const wxString& text, int width) {
  std::vector<wxString> lines;
  wxStringTokenizer paragraphs(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  while (paragraphs.HasMoreTokens()) {
    const wxString paragraph = paragraphs.GetNextToken();
    wxString line;
    bool line_has_word = false;
    wxStringTokenizer words(paragraph, " ", wxTOKEN_STRTOK);
    // A paragraph that is empty or only spaces still yields a line, which keeps its height in the
    // block.
    if (!words.HasMoreTokens()) {
      lines.push_back(wxString());
      continue;
    }
    while (words.HasMoreTokens()) {
      const wxString word = words.GetNextToken();
      const wxString candidate = line_has_word ? line + " " + word : word;
      if (line_has_word && dc.GetTextExtent(candidate).x > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      line_has_word = true;
    }
    lines.push_back(line);
  }
  return lines;
}

CaptionLayout LayoutCaption(const wxDC& dc, const wxString& text, const wxRect& area) {
  CaptionLayout layout;
  layout.lines = WrapWords(dc, text, area.width);
  layout.line_height = dc.GetCharHeight();
  int block_width = 0;
  for (const wxString& line : layout.lines)
    block_width = std::max(block_width, dc.GetTextExtent(line).x);
  const int block_height = layout.line_height * static_cast<int>(layout.lines.size());
  layout.block = wxRect(area.x, area.y, block_width, block_height);
  // Three 15-pixel lines in an area 34 high make a 45-pixel block: (34 - 45) / 2 moves it up 5.
  layout.block.Offset(CentringOffset(area.width, block_width),
                      CentringOffset(area.height, block_height));
  return layout;
}
