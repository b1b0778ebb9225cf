#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "prepare/payee_rows.h"
#include "prepare/report.h"

namespace kestrin {

// The service takes an account number of at most this many letters and
// digits, and gives it back unchanged with each result.
inline constexpr std::size_t kMaxAccountLength = 20;

// The account number as sent: the ASCII letters and digits of `given`, the
// first kMaxAccountLength of them, written into `sent`.
std::string_view AccountToSend(std::string_view given, std::array<char, kMaxAccountLength>& sent);

// Makes row i's account number what is sent and, when that differs from what
// the list holds, says so in one line of the name quality section.
void CleanAccount(Report& report, PayeeRows& rows, std::size_t i);

}  // namespace kestrin
