/*
 * Turns a label into a spoken name by removing mnemonics, then collapsing spaces, tabs and line
 * breaks in one pass.
 */
#include "ui/accessibility.h"

#include <wx/control.h>

wxString AccessibleWords(const wxString& label) {
  const wxString text = wxControl::RemoveMnemonics(label);
  wxString words;
  bool space = false;
  for (const wxUniChar c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // The gap is only noted here and written before a later character, so none is left at either
      // end.
      space = !words.empty();
      continue;
    }
    if (space) words += ' ';
    space = false;
    words += c;
  }
  return words;
}
