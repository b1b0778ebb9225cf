/*
 * Appends each row's texts to one shared buffer and keeps their offsets and sizes in rows_. Add
 * comes first and returns the index that the Mark methods take to record the row's fate; the
 * accessors then slice the buffer. Views of the buffer last until the next append to it, which may
 * move the bytes.
 */
#include "common/prepared_list.h"

#include <limits>

namespace kestrin {

std::uint32_t PreparedList::Add(std::uint32_t line, std::string_view type, std::string_view tin,
                                std::string_view name, std::string_view account) {
  Row row{};
  row.line = line;
  // Taken before the texts are appended, since it must point at where they begin.
  row.start = static_cast<std::uint32_t>(text_.size());
  // A type is one character; a longer one is kept as far as it goes.
  type = type.substr(0, std::numeric_limits<std::uint8_t>::max());
  row.type_size = static_cast<std::uint8_t>(type.size());
  row.sizes[0] = static_cast<std::uint32_t>(tin.size());
  row.sizes[1] = static_cast<std::uint32_t>(name.size());
  row.sizes[2] = static_cast<std::uint32_t>(account.size());
  row.other = kSentAsListed;
  row.fate = static_cast<std::uint8_t>(Fate::kSent);
  for (const std::string_view text : {type, tin, name, account}) text_ += text;
  rows_.push_back(row);
  return static_cast<std::uint32_t>(rows_.size() - 1);
}

std::uint8_t PreparedList::AddReason(std::string_view reason) {
  reasons_.emplace_back(reason);
  return static_cast<std::uint8_t>(reasons_.size() - 1);
}

void PreparedList::MarkRemoved(std::uint32_t row, std::uint8_t reason) {
  rows_[row].fate = static_cast<std::uint8_t>(Fate::kRemoved);
  rows_[row].reason = reason;
}

// The field other holds a row index here, not a buffer offset, so readers must check the fate
// before using it.
void PreparedList::MarkSameTin(std::uint32_t row, std::uint32_t kept_row) {
  rows_[row].fate = static_cast<std::uint8_t>(Fate::kSameTin);
  rows_[row].other = kept_row;
}

void PreparedList::MarkSent(std::uint32_t row, std::string_view tin, std::string_view name,
                            std::string_view account) {
  Row& r = rows_[row];
  r.fate = static_cast<std::uint8_t>(Fate::kSent);
  // Most rows go as the list holds them: their texts are not kept twice.
  if (tin == Text(row, 1) && name == Text(row, 2) && account == Text(row, 3)) {
    r.other = kSentAsListed;
    return;
  }
  // The changed texts go to the buffer's end; the listed ones stay readable at start.
  r.other = static_cast<std::uint32_t>(text_.size());
  r.sent_sizes[0] = static_cast<std::uint32_t>(tin.size());
  r.sent_sizes[1] = static_cast<std::uint32_t>(name.size());
  r.sent_sizes[2] = static_cast<std::uint32_t>(account.size());
  text_ += tin;
  text_ += name;
  text_ += account;
}

// Sizes are summed to find a field: with start 100, a 1-byte type and a 9-byte TIN, the name
// (field 2) begins at 100 + 1 + 9 = 110.
std::string_view PreparedList::Text(std::size_t i, int field) const {
  const Row& row = rows_[i];
  std::size_t at = row.start + row.type_size;
  if (field == 0) return {text_.data() + row.start, row.type_size};
  for (int before = 1; before < field; ++before) at += row.sizes[before - 1];
  return {text_.data() + at, row.sizes[field - 1]};
}

std::string_view PreparedList::sent_tin(std::size_t i) const {
  const Row& row = rows_[i];
  if (fate(i) != Fate::kSent || row.other == kSentAsListed) return tin(i);
  return {text_.data() + row.other, row.sent_sizes[0]};
}

std::string_view PreparedList::sent_name(std::size_t i) const {
  const Row& row = rows_[i];
  if (fate(i) != Fate::kSent || row.other == kSentAsListed) return name(i);
  return {text_.data() + row.other + row.sent_sizes[0], row.sent_sizes[1]};
}

// The sent texts include no type: with other at 500, a 9-byte TIN and a 5-byte name, the account
// begins at 514.
std::string_view PreparedList::sent_account(std::size_t i) const {
  const Row& row = rows_[i];
  if (fate(i) != Fate::kSent || row.other == kSentAsListed) return account(i);
  return {text_.data() + row.other + row.sent_sizes[0] + row.sent_sizes[1], row.sent_sizes[2]};
}

}  // namespace kestrin
