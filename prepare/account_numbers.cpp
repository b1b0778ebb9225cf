/*
 * Reduces a row's account number to the ASCII letters and digits that are sent, reporting and
 * rewriting it only when that changes it.
 */
#include "prepare/account_numbers.h"

namespace kestrin {
namespace {

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string AccountToSend(std::string_view given) {
  std::string sent;
  for (const char c : given) {
    // Counts the characters kept, so skipped dashes or spaces use up none of the 20.
    if (sent.size() == kMaxAccountLength) break;
    if (IsAsciiLetterOrDigit(c)) sent += c;
  }
  return sent;
}

void CleanAccount(Report& report, PayeeRows& rows, std::size_t i) {
  const std::string_view given = rows.account(i);
  if (given.empty()) return;
  const std::string sent = AccountToSend(given);
  if (sent == given) return;
  if (sent.empty()) {
    report.Line("Line ", rows.line(i), " - Account number (", given,
                ") has no letters or digits: sent without one");
  } else {
    report.Line("Line ", rows.line(i), " - Account number (", given, ") sent as ", sent);
  }
  // Comes last because the report lines above still quote `given`, a view taken from the row.
  rows.ShortenAccount(i, sent);
}

}  // namespace kestrin
