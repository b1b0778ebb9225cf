/*
 * Filters a row's account number into a stack buffer, and only if the result differs reports the
 * change and then rewrites the row.
 */
#include "prepare/account_numbers.h"

namespace kestrin {
namespace {

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

// The returned view points into `sent`, so it is good only while that array lives; "12-34 B" gives
// "1234B".
std::string_view AccountToSend(std::string_view given, std::array<char, kMaxAccountLength>& sent) {
  std::size_t size = 0;
  for (const char c : given) {
    // Stops before a 21st character could be written past the array.
    if (size == kMaxAccountLength) break;
    if (IsAsciiLetterOrDigit(c)) sent[size++] = c;
  }
  return {sent.data(), size};
}

void CleanAccount(Report& report, PayeeRows& rows, std::size_t i) {
  const std::string_view given = rows.account(i);
  if (given.empty()) return;
  std::array<char, kMaxAccountLength> buffer;
  const std::string_view sent = AccountToSend(given, buffer);
  if (sent == given) return;
  if (sent.empty()) {
    report.Line("Line ", rows.line(i), " - Account number (", given,
                ") has no letters or digits: sent without one");
  } else {
    report.Line("Line ", rows.line(i), " - Account number (", given, ") sent as ", sent);
  }
  // Comes after the report lines, which quote `given` as the row held it.
  rows.ShortenAccount(i, sent);
}

}  // namespace kestrin
