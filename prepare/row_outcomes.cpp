#include "prepare/row_outcomes.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "common/file_digest.h"
#include "common/path_parts.h"
#include "prepare/list_file.h"
#include "prepare/list_kinds.h"
#include "prepare/prepared_files.h"

namespace kestrin {
namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// For each row the pass queues (in the queue's order), the first row it
// keeps with the same TIN, or kNone: what a clerk needs to know of a row
// left out as a repeat. The queued rows are sorted by TIN and each kept row
// looks itself up among them once, so a pass that removes few rows costs
// little more than a scan.
std::vector<std::uint32_t> KeptRowsWithSameTin(const PayeeRows& rows, const RowQueue& removals) {
  const auto tin_of = [&](std::uint32_t k) { return rows.tin(removals[k]); };
  std::vector<std::uint32_t> by_tin(removals.size());
  std::iota(by_tin.begin(), by_tin.end(), 0u);
  std::sort(by_tin.begin(), by_tin.end(),
            [&](std::uint32_t a, std::uint32_t b) { return tin_of(a) < tin_of(b); });
  std::vector<bool> removed(rows.size());
  for (const std::uint32_t position : removals) removed[position] = true;

  std::vector<std::uint32_t> kept(removals.size(), kNone);
  for (std::uint32_t i = 0; i < rows.size(); ++i) {
    if (removed[i]) continue;
    const std::string_view tin = rows.tin(i);
    auto at = std::partition_point(by_tin.begin(), by_tin.end(),
                                   [&](std::uint32_t k) { return tin_of(k) < tin; });
    for (; at != by_tin.end() && tin_of(*at) == tin; ++at) {
      if (kept[*at] == kNone) kept[*at] = i;
    }
  }
  return kept;
}

}  // namespace

std::variant<PreparedList, Failure> PrepareInMemory(const PreparationInput& input,
                                                    const PreparationOptions& options) {
  if (input.path.empty()) return Failure{std::string(kSelectFileFirst)};
  if (input.folder.empty() && input.file_name.empty()) {
    return FileFailure("read", input.path, "cannot tell which folder it is in");
  }
  const ListKind* kind = FindListKind(GetFileExtension(input.file_name));
  if (kind == nullptr) return Failure{NotAListMessage(input.path)};
  const FileSystem& fs = *options.file_system;
  auto loaded = LoadListFile(input.path, input.file_name, *kind, options.list_limits, fs,
                             options.passwords, *options.progress);
  if (auto* failure = std::get_if<Failure>(&loaded)) return *failure;
  PayeeRows& rows = std::get<LoadedList>(loaded).rows;
  auto digest = DigestFile(input.path, fs);
  if (auto* failure = std::get_if<Failure>(&digest)) return *failure;

  PreparedList list;
  list.path = input.path;
  list.sha256 = std::get<FileDigest>(digest).sha256;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    list.Add(rows.line(i), rows.type(i), rows.tin(i), rows.name(i), rows.account(i));
  }
  std::vector<std::uint8_t> reasons;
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
    list.MarkSent(origin[i], rows.name(i), rows.account(i));
  }
  return list;
}

}  // namespace kestrin
