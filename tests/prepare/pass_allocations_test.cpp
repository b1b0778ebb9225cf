// The passes allocate only while their buffers and tables grow: a list twice
// as long costs a handful more allocations, not one more for each row.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "prepare/prepared_files.h"
#include "prepare/text_list.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};

// Every allocation of this test program passes here; only those made while
// `counting` is set are counted. Each form of new and delete is replaced, so
// that every pair (a sanitizer's included) is malloc and free.
void* Allocate(std::size_t size) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* memory = Allocate(size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

// GCC takes the mallocs above for a mismatch of the frees here; they are this
// program's pairs.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace kestrin {
namespace {

// Rows of every kind the passes look at, each copy with TINs of its own (so
// that no pass but the duplicate one removes whole copies): "#" stands for
// the copy's nine digits.
constexpr const char* kLines[] = {
    "1;#;ACME SUPPLY;",    // nothing to say
    "2;#;JOHN A SMITH;",   // nothing to say, an SSN's name
    "2;12345;SHORT TIN;",  // too short, removed
    "4;#;BAD TYPE;",       // removed by type
    "2;#;O'BRIEN, J.R.;",  // punctuation, LAST, FIRST
    "3;#;UNIT #5 LLC;",    // invalid character
    "2;#;...;",            // empty once cleaned, removed
    "1;#;ONE-TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE;",  // cut
    "2;#;Ren\xC3\xA9"
    "e O\xE2\x80\x99"
    "Dupont;",                                                     // accented, typed punctuation
    "2;#;MARIA LOPEZ DBA LOPEZ CLEANING;",                         // trade name
    "2;#;DR JANE DOE JR;",                                         // title and suffix
    "1;#;ACME SUPPLY C/O JOHN DOE;",                               // care of
    "3;#;WITH ACCOUNT;ACCT 7",                                     // account number cleaned
    "2;#;REPEATED NAME;",                                          // on a row of every copy
    "2;#;JOHN JACOB JINGLEHEIMER ALEXANDER BARTHOLOMEW SCHMIDT;",  // middle names left out
};

std::string ListOf(int copies) {
  std::string list;
  for (int k = 0; k < copies; ++k) {
    int n = 0;
    for (const std::string line : kLines) {
      char digits[16];
      // Area 000 on every third row: a TIN warning.
      const int base = n % 3 == 0 ? 0 : 100000000;
      std::snprintf(digits, sizeof digits, "%09d", base + k * 100 + ++n);
      const std::size_t at = line.find('#');
      list += at == std::string::npos ? line : line.substr(0, at) + digits + line.substr(at + 1);
      list += "\r\n";
    }
  }
  return list;
}

// The allocations of the passes over `copies` copies of the lines above.
std::size_t AllocationsOfPasses(int copies) {
  PayeeRows rows;
  LoadTextList(ListOf(copies), rows);
  Report report = Report::Discarding();
  PreparationSummary summary;
  allocations = 0;
  counting = true;
  RunPasses(rows, report, summary);
  counting = false;
  // Most rows went through every pass.
  EXPECT_GT(rows.size(), static_cast<std::size_t>(copies) * 10);
  return allocations;
}

TEST(pass_allocations, a_longer_list_costs_no_allocation_a_row) {
  const std::size_t few = AllocationsOfPasses(500);
  const std::size_t many = AllocationsOfPasses(4000);  // eight times the rows
  // Each doubling of a buffer or a table is one more: three doublings of a
  // few dozen of them, where thousands of rows more would each cost some.
  EXPECT_LT(many, few + 200) << few << " allocations, then " << many;
}

}  // namespace
}  // namespace kestrin
