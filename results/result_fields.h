#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// Cutters for the service's "TYPE;TIN;NAME;CODE" result lines. Both find the
// first three ";" by chained searches, where a search that finds nothing
// gives -1 and so makes the next search start again at position 0.

// The text after the third ";"; the whole line when there is no third one.
std::string GetResultCodeField(std::string_view line);

// The text between the second and the third ";"; "" when there is no third
// one, and everything before it when there is no second one.
std::string GetResultNameField(std::string_view line);

}  // namespace kestrin
