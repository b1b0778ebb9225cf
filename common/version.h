#pragma once

#include <string_view>

namespace kestrin {

// Kestrin's version, "1.0.0.1": what --version and the about box show, and
// what the report and the results workbook record as having made them.
std::string_view KestrinVersion();

}  // namespace kestrin
