#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prepare/payee_rows.h"

namespace kestrin::testing {

// Appends a row numbered as the next line of a text list (1, 2, ...).
inline void AddRow(PayeeRows& rows, std::string_view type, std::string_view tin,
                   std::string_view name, bool tin_was_number = false) {
  const bool appended = rows.Append({.type = type,
                                     .tin = tin,
                                     .name = name,
                                     .line = static_cast<std::uint32_t>(rows.size() + 1),
                                     .tin_was_number = tin_was_number});
  ASSERT_TRUE(appended);
}

// One text of every row: ColumnOf(rows, &PayeeRows::name).
inline std::vector<std::string> ColumnOf(const PayeeRows& rows,
                                         std::string_view (PayeeRows::*text)(std::size_t) const) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < rows.size(); ++i) texts.emplace_back((rows.*text)(i));
  return texts;
}

// Every row's own line number.
inline std::vector<std::uint32_t> RowLines(const PayeeRows& rows) {
  std::vector<std::uint32_t> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) lines.push_back(rows.line(i));
  return lines;
}

}  // namespace kestrin::testing
