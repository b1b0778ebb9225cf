#include "ui/typed_path.h"

#include <wx/utils.h>

#include <string>

#include "common/system/path_parts.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" escapes decoded as bytes, read as UTF-8 (byte for byte if not).
wxString DecodePercent(const wxString& text) {
  const std::string in = text.utf8_string();
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 2 < in.size() && HexValue(in[i + 1]) >= 0 && HexValue(in[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2])));
      i += 2;
    } else {
      out.push_back(in[i]);
    }
  }
  wxString decoded = wxString::FromUTF8(out);
  if (decoded.empty() && !out.empty()) decoded = wxString(out.data(), wxConvISO8859_1, out.size());
  return decoded;
}

// `typed` without the white space around it and without one pair of quotes
// around the rest. What is inside the quotes is kept as it is: that is what
// quotes are for.
wxString Unquoted(const wxString& typed) {
  wxString path = typed;
  // A pasted path often brings the line break it was copied with.
  path.Trim(true).Trim(false);
  static const wxString kQuotePairs[] = {"\"\"", "''", wxString::FromUTF8("\u201c\u201d")};
  for (const wxString& pair : kQuotePairs) {
    if (path.length() >= 2 && path[0] == pair[0] && path.Last() == pair[1])
      return path.Mid(1, path.length() - 2);
  }
  return path;
}

}  // namespace

wxString ExpandTypedPath(const wxString& typed, const wxString& home) {
  const wxString path = Unquoted(typed);
  if (path == "~" || path.StartsWith("~/")) return home + path.Mid(1);
  if (path.Lower().StartsWith("file://")) {
    wxString rest = path.Mid(7);
    // "file:///path" or "file://localhost/path"; another host is no local file.
    if (rest.Lower().StartsWith("localhost/")) rest = rest.Mid(9);
    if (rest.StartsWith("/")) {
      const wxString decoded = DecodePercent(rest);
      // On Windows "file:///C:/lists/payees.txt" names "C:/lists/payees.txt".
      const bool drive =
          kestrin::kPathSeparator == '\\' && decoded.length() > 2 && decoded[2] == ':';
      return drive ? decoded.Mid(1) : decoded;
    }
  }
  return path;
}

wxString ExpandTypedPath(const wxString& typed) { return ExpandTypedPath(typed, wxGetHomeDir()); }
