#pragma once

#include <wx/string.h>

// A path as typed or pasted into a box, in the form a program takes. Spaces,
// tabs and line breaks around it go, then one pair of quotes around the rest
// ("..." as Windows' "Copy as path" gives, '...' as terminals quote, or
// curly ones from a document). Then "~" and "~/..." start in the home folder
// `home`, and a "file://" address (as file managers copy and drag them)
// becomes its local path, "%20" and the like decoded. Anything else, "~user"
// included, is kept as it is.
wxString ExpandTypedPath(const wxString& typed, const wxString& home);

// ExpandTypedPath with the user's home folder.
wxString ExpandTypedPath(const wxString& typed);
