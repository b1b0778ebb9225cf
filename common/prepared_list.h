#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// What a preparation run made of each row of a payee list, kept so that the
// service's results can be joined back to the list: each row's line and
// texts as the list holds them and, for a row that was sent, its TIN, name
// and account number as they were sent; for one that was not, why. The
// preparation fills it (prepare/row_outcomes.h) and the conversion reads it
// (results/list_join.h): it is all either needs to know of the other.
//
// Like the preparation's own rows, the texts lie back to back in one buffer
// and each row keeps where: 40 bytes a row besides its texts, so a list of a
// million rows stays small. Texts are UTF-8.
class PreparedList {
 public:
  enum class Fate : std::uint8_t {
    kSent,
    kRemoved,  // by the pass that reason() names
    kSameTin,  // left out for having the TIN of a row kept (same_tin_row())
  };

  std::string path;    // the list as the user named it
  std::string sha256;  // of its bytes as they were read

  // Appends a row as the list holds it, sent as it is until marked
  // otherwise; returns its index. The texts of one list may take up to
  // 4 GiB; the preparation's own bound is lower.
  std::uint32_t Add(std::uint32_t line, std::string_view type, std::string_view tin,
                    std::string_view name, std::string_view account);
  // A reason rows are removed for ("removed by the TIN quality pass"), given
  // once; returns what MarkRemoved takes.
  std::uint8_t AddReason(std::string_view reason);

  void MarkRemoved(std::uint32_t row, std::uint8_t reason);
  void MarkSameTin(std::uint32_t row, std::uint32_t kept_row);
  // The row was sent with this TIN, name and account number (the
  // preparation's cleaned texts: a text list's 412-55-0198 goes as its nine
  // digits).
  void MarkSent(std::uint32_t row, std::string_view tin, std::string_view name,
                std::string_view account);

  std::size_t size() const { return rows_.size(); }
  std::uint32_t line(std::size_t i) const { return rows_[i].line; }
  std::string_view type(std::size_t i) const { return Text(i, 0); }
  std::string_view tin(std::size_t i) const { return Text(i, 1); }
  std::string_view name(std::size_t i) const { return Text(i, 2); }
  std::string_view account(std::size_t i) const { return Text(i, 3); }
  Fate fate(std::size_t i) const { return static_cast<Fate>(rows_[i].fate); }
  // For a row sent: its TIN, name and account number as they were sent (for
  // any other, as the list holds them).
  std::string_view sent_tin(std::size_t i) const;
  std::string_view sent_name(std::size_t i) const;
  std::string_view sent_account(std::size_t i) const;
  // For a row removed: why.
  std::string_view reason(std::size_t i) const { return reasons_[rows_[i].reason]; }
  // For a row left out for its TIN: the row kept with that TIN.
  std::uint32_t same_tin_row(std::size_t i) const { return rows_[i].other; }

 private:
  static constexpr std::uint32_t kSentAsListed = UINT32_MAX;

  struct Row {
    std::uint32_t line;
    std::uint32_t start;          // the type's first byte; the other texts follow it
    std::uint32_t sizes[3];       // of the TIN, the name and the account
    std::uint32_t other;          // sent texts' start, or the row kept for the TIN
    std::uint32_t sent_sizes[3];  // of the TIN, the name and the account as sent
    std::uint8_t type_size;
    std::uint8_t fate;
    std::uint8_t reason;
  };
  static_assert(sizeof(Row) == 40);

  std::string_view Text(std::size_t i, int field) const;

  std::string text_;
  std::vector<Row> rows_;
  std::vector<std::string> reasons_;
};

}  // namespace kestrin
