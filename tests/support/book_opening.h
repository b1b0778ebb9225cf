#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "sheets/book.h"

namespace kestrin::testing {

// The workbook at `path`, opened and loaded; a test failure and null when it
// cannot be.
inline std::unique_ptr<sheets::Book> OpenLoaded(const std::string& path,
                                                const sheets::LoadOptions& options = {}) {
  auto opened = sheets::OpenBook(path, options);
  if (auto* error = std::get_if<kestrin::Failure>(&opened)) {
    ADD_FAILURE() << path << ": " << Sentence(*error);
    return nullptr;
  }
  return std::move(std::get<std::unique_ptr<sheets::Book>>(opened));
}

// Why the workbook at `path` is refused, or "(opened)".
inline std::string RefusalOf(const std::string& path, const sheets::LoadOptions& options = {}) {
  auto opened = sheets::OpenBook(path, options);
  if (auto* error = std::get_if<kestrin::Failure>(&opened)) return Sentence(*error);
  return "(opened)";
}

}  // namespace kestrin::testing
