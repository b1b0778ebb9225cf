#include "prepare/row_outcomes.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "common/system/path_parts.h"
#include "common/tin_key.h"
#include "prepare/list_file.h"
#include "prepare/list_kinds.h"
#include "prepare/output_names.h"
#include "prepare/prepared_files.h"

namespace kestrin {
namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// For each row the pass queues (in the queue's order), the first row it
// keeps with the same TIN, or kNone: what a clerk needs to know of a row
// left out as a repeat. The queued rows' TINs go into a hash table, each
// TIN once with the queued rows that have it chained behind it, and each
// row kept looks its TIN up once: a pass costs a scan of its rows, however
// many it removes and however many of them share a TIN.
std::vector<std::uint32_t> KeptRowsWithSameTin(const PayeeRows& rows, const RowQueue& removals) {
  const auto tin_of = [&](std::uint32_t k) { return rows.tin(removals[k]); };
  std::size_t capacity = 16;
  while (capacity < removals.size() * 2) capacity *= 2;
  const std::size_t mask = capacity - 1;
  const auto home = [mask](std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
  };
  std::vector<std::uint32_t> slots(capacity, kNone);        // the first queued row of a TIN
  std::vector<std::uint32_t> next(removals.size(), kNone);  // the next queued row of its TIN
  std::vector<bool> removed(rows.size());
  for (std::uint32_t k = 0; k < removals.size(); ++k) {
    removed[removals[k]] = true;
    for (std::size_t slot = home(TinKey(tin_of(k)));; slot = (slot + 1) & mask) {
      if (slots[slot] == kNone) {
        slots[slot] = k;
        break;
      }
      if (tin_of(slots[slot]) == tin_of(k)) {
        next[k] = next[slots[slot]];
        next[slots[slot]] = k;
        break;
      }
    }
  }

  std::vector<std::uint32_t> kept(removals.size(), kNone);
  for (std::uint32_t i = 0; i < rows.size(); ++i) {
    if (removed[i]) continue;
    const std::string_view tin = rows.tin(i);
    for (std::size_t slot = home(TinKey(tin)); slots[slot] != kNone; slot = (slot + 1) & mask) {
      const std::uint32_t first = slots[slot];
      if (tin_of(first) != tin) continue;
      // The first row kept with the TIN is the one: a later one finds the
      // chain done.
      if (kept[first] == kNone) {
        for (std::uint32_t k = first; k != kNone; k = next[k]) kept[k] = i;
      }
      break;
    }
  }
  return kept;
}

}  // namespace

std::variant<PreparedList, Failure> PrepareInMemory(const PreparationInput& input,
                                                    const PreparationOptions& options) {
  if (input.path.empty()) return Failure{std::string(kSelectFileFirst)};
  if (input.folder.empty() && input.file_name.empty()) {
    return FileFailure("read", input.path, SplitPathFailure(input.path));
  }
  const ListKind* kind = FindListKind(GetFileExtension(input.file_name));
  if (kind == nullptr) return NotAList(input.path);
  auto loaded = LoadListFile(input.path, input.file_name, *kind, options.list_limits,
                             *options.file_system, options.passwords, *options.progress);
  if (auto* failure = std::get_if<Failure>(&loaded)) return *failure;
  return PrepareInMemory(std::move(std::get<LoadedList>(loaded)), input.path, options);
}

std::variant<PreparedList, Failure> PrepareInMemory(LoadedList loaded, const std::string& path,
                                                    const PreparationOptions& options) {
  PayeeRows& rows = loaded.rows;
  PreparedList list;
  list.path = path;
  list.sha256 = std::move(loaded.sha256);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    list.Add(rows.line(i), rows.type(i), rows.tin(i), rows.name(i), rows.account(i));
  }
  std::vector<std::uint8_t> reasons;
  reasons.reserve(kPasses.size());
  for (const Pass& pass : kPasses) {
    reasons.push_back(list.AddReason("removed by the " + std::string(pass.name) + " (" +
                                     std::string(pass.heading) + " in " +
                                     std::string(kReportFileName) + ")"));
  }
  if (options.progress->CancelRequested()) return Cancellation();

  // Which row of the list each row left is: removals close the gaps.
  std::vector<std::uint32_t> origin(rows.size());
  std::iota(origin.begin(), origin.end(), 0u);
  Report report = Report::Discarding();
  PreparationSummary summary;
  RunPasses(rows, report, summary,
            [&](std::size_t pass, const PayeeRows& passed, const RowQueue& removals) {
              const std::vector<std::uint32_t> kept = KeptRowsWithSameTin(passed, removals);
              for (std::size_t k = 0; k < removals.size(); ++k) {
                const std::uint32_t row = origin[removals[k]];
                if (kept[k] != kNone) {
                  list.MarkSameTin(row, origin[kept[k]]);
                } else {
                  list.MarkRemoved(row, reasons[pass]);
                }
              }
              // The rows left close up, as the pass's removals will make them.
              RowQueue sorted = removals;
              std::sort(sorted.begin(), sorted.end());
              std::size_t next = 0, left = 0;
              for (std::size_t i = 0; i < origin.size(); ++i) {
                if (next < sorted.size() && sorted[next] == i) {
                  ++next;
                } else {
                  origin[left++] = origin[i];
                }
              }
              origin.resize(left);
            });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    list.MarkSent(origin[i], rows.tin(i), rows.name(i), rows.account(i));
  }
  return list;
}

}  // namespace kestrin
