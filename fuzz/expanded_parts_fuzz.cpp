// Workbook parts of many megabytes from a few bytes: the input is a recipe of
// pieces, each repeated up to millions of times, with numbers as large as
// any attribute may claim (repeat counts, spaces written as a count, row
// numbers, string indices). The part streams, piece by piece as an inflated
// zip entry does, through the part's own reader and handler: the sheet and
// the shared strings of an .xlsx, or an .ods content part. The bytes the
// other targets see stay under 64 KiB; these reach the tokens longer than any
// cell needs and the counts that expand to gigabytes, and must still cost a
// bounded amount of memory (run with -malloc_limit_mb) and time.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/input/input_limits.h"
#include "sheets/cell_limit.h"
#include "sheets/container/zip_package.h"
#include "sheets/ods/ods_content_handler.h"
#include "sheets/sheet.h"
#include "sheets/xlsx/shared_strings_part.h"
#include "sheets/xlsx/wanted_strings.h"
#include "sheets/xlsx/worksheet_part.h"
#include "sheets/xml/xml_part.h"
#include "upload_invariants.h"

namespace kestrin::fuzz {
namespace {

// No part expands past this here: enough for every token bound and to show
// that a count is not written out, few enough for thousands of runs.
constexpr std::uint64_t kMaxExpansion = std::uint64_t{8} << 20;

// Reads the recipe: each piece is a length byte, that many literal bytes, a
// flag byte (bit 0: a decimal number follows the literal, taken from the next
// eight bytes; bits 1-7 and the next two bytes: how often the piece repeats).
class Recipe {
 public:
  Recipe(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const auto byte = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
      Piece piece;
      const std::size_t length = byte();
      for (std::size_t i = 0; i < length && at < size; ++i)
        piece.bytes += static_cast<char>(byte());
      const std::uint8_t flags = byte();
      if ((flags & 1) != 0) {
        std::uint64_t number = 0;
        for (int i = 0; i < 8; ++i) number = (number << 8) | byte();
        piece.bytes += std::to_string(number);
      }
      const std::uint64_t high = byte();
      const std::uint64_t low = byte();
      piece.repeat = 1 + ((std::uint64_t{flags} >> 1) << 16 | high << 8 | low);
      if (piece.bytes.empty()) continue;
      pieces_.push_back(std::move(piece));
    }
  }

  // Writes the expansion into pieces of `piece_size`, each into the buffer
  // `buffer_for` gives for it, as a zip stream hands out inflated bytes.
  std::optional<Failure> Stream(std::size_t piece_size,
                                const sheets::ZipPackage::BufferFor& buffer_for,
                                const sheets::ZipPackage::Consumer& consume) const {
    char* buffer = buffer_for(piece_size);
    std::size_t filled = 0;
    std::uint64_t total = 0;
    for (const Piece& piece : pieces_) {
      for (std::uint64_t r = 0; r < piece.repeat; ++r) {
        if (total + piece.bytes.size() > kMaxExpansion) return Finish(filled, buffer_for, consume);
        total += piece.bytes.size();
        for (std::size_t at = 0; at < piece.bytes.size();) {
          const std::size_t take = std::min(piece.bytes.size() - at, piece_size - filled);
          std::copy_n(piece.bytes.data() + at, take, buffer + filled);
          filled += take;
          at += take;
          if (filled == piece_size) {
            if (auto failure = consume(filled)) return failure;
            buffer = buffer_for(piece_size);
            filled = 0;
          }
        }
      }
    }
    return Finish(filled, buffer_for, consume);
  }

 private:
  struct Piece {
    std::string bytes;
    std::uint64_t repeat = 1;
  };

  static std::optional<Failure> Finish(std::size_t filled,
                                       const sheets::ZipPackage::BufferFor& buffer_for,
                                       const sheets::ZipPackage::Consumer& consume) {
    if (filled > 0) {
      if (auto failure = consume(filled)) return failure;
      buffer_for(1);  // the end, as a stream tells it, comes in a buffer too
    }
    return consume(0);
  }

  std::vector<Piece> pieces_;
};

// A package of one part, the recipe's expansion.
class RecipePackage final : public sheets::ZipPackage {
 public:
  RecipePackage(const Recipe& recipe, std::size_t piece) : recipe_(recipe), piece_(piece) {}
  bool Has(const std::string& part) const override { return part == kPart; }
  std::optional<Failure> Stream(const std::string&, const BufferFor& buffer,
                                const Consumer& consume) override {
    return recipe_.Stream(piece_, buffer, consume);
  }

  static constexpr const char* kPart = "part.xml";

 private:
  const Recipe& recipe_;
  std::size_t piece_;
};

// Every text cell kept is within a cell's bound.
void CheckCells(const sheets::Sheet& sheet) {
  for (std::uint32_t row = 0; row < sheet.EndRow() && row < 4096; ++row) {
    for (std::uint32_t column = 0; column < 3; ++column) {
      if (!sheets::FitsInCell(sheet.ReadText(row, column))) {
        Violated("a cell longer than a cell holds", sheet.ReadText(row, column).substr(0, 64));
      }
    }
  }
}

// A handler's events alone, without the elements it reads straight from the
// bytes (ReadWhole): what those must give the same as.
class EventsOnly final : public sheets::XmlHandler {
 public:
  explicit EventsOnly(sheets::XmlHandler& handler) : handler_(handler) {}
  void Start(std::string_view name, const char** attributes) override {
    handler_.Start(name, attributes);
    Follow();
  }
  void End(std::string_view name) override {
    handler_.End(name);
    Follow();
  }
  void Text(std::string_view text) override { handler_.Text(text); }

 private:
  void Follow() {
    failure = handler_.failure;
    done = handler_.done;
  }
  sheets::XmlHandler& handler_;
};

// The kept cells of the first rows, one a line, or the reading's failure.
std::string Dump(const std::optional<Failure>& failure, const sheets::Sheet& sheet) {
  if (failure) return Sentence(*failure);
  std::string dump = std::to_string(sheet.EndRow()) + "\n";
  for (std::uint32_t row = 0; row < sheet.EndRow() && row < 4096; ++row) {
    for (std::uint32_t column = 0; column < 3; ++column) {
      dump += std::to_string(static_cast<int>(sheet.KindOf(row, column))) + " " +
              std::string(sheet.ReadText(row, column)) + " " +
              std::to_string(sheet.ReadNumber(row, column)) + "\n";
    }
  }
  return dump;
}

}  // namespace
}  // namespace kestrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrin;
  using namespace kestrin::sheets;
  if (size < 2) return 0;
  // The first byte picks the part and how it streams: its reader, and pieces
  // of a zip entry's size or of a few bytes (a part cut anywhere).
  const std::uint8_t choice = data[0];
  const fuzz::Recipe recipe(data + 1, size - 1);
  fuzz::RecipePackage package(recipe, (choice & 8) != 0 ? 7 : 256 * 1024);
  const XmlReader reader = (choice & 4) != 0 ? XmlReader::kExpat : XmlReader::kFast;

  std::optional<Failure> failure;
  switch (choice & 3) {
    case 0: {
      Sheet sheet;
      const std::vector<bool> date_styles = {false, true};
      WorksheetHandler cells(sheet, date_styles, 3, false);
      failure = ParseXmlPart(package, fuzz::RecipePackage::kPart, cells, reader);
      if (!failure) {
        sheet.Finish();
        fuzz::CheckCells(sheet);
      }
      if (reader == XmlReader::kFast) {
        Sheet by_events;
        WorksheetHandler event_cells(by_events, date_styles, 3, false);
        fuzz::EventsOnly events(event_cells);
        const auto events_failure =
            ParseXmlPart(package, fuzz::RecipePackage::kPart, events, reader);
        if (!events_failure) by_events.Finish();
        if (fuzz::Dump(failure, sheet) != fuzz::Dump(events_failure, by_events)) {
          fuzz::Violated("cells read from the bytes unlike their events", "");
        }
      }
      break;
    }
    case 1: {
      const std::vector<std::uint32_t> indices = {0, 1, 2, 1000, 100000, 3000000};
      const WantedStrings wanted([&indices](const auto& note) {
        for (const std::uint32_t index : indices) note(index);
      });
      SharedStringsHandler strings(wanted, kMaxSheetTextBytes);
      failure = ParseXmlPart(package, fuzz::RecipePackage::kPart, strings, reader);
      if (!failure) {
        for (std::size_t i = 0; i < strings.strings.size(); ++i) {
          if (!FitsInCell(strings.strings[i])) {
            fuzz::Violated("a shared string longer than a cell holds", strings.strings[i]);
          }
        }
        if (strings.strings.size() > wanted.size()) fuzz::Violated("an unwanted string kept", "");
      }
      if (reader == XmlReader::kFast) {
        SharedStringsHandler event_strings(wanted, kMaxSheetTextBytes);
        fuzz::EventsOnly events(event_strings);
        const auto events_failure =
            ParseXmlPart(package, fuzz::RecipePackage::kPart, events, reader);
        bool same = failure.has_value() == events_failure.has_value() &&
                    (!failure || Sentence(*failure) == Sentence(*events_failure)) &&
                    strings.count() == event_strings.count() &&
                    strings.strings.size() == event_strings.strings.size();
        for (std::size_t i = 0; same && i < strings.strings.size(); ++i) {
          same = strings.strings[i] == event_strings.strings[i];
        }
        if (!same) fuzz::Violated("strings read from the bytes unlike their events", "");
      }
      break;
    }
    default: {
      OdsContentHandler content(3, kMaxPartBytes);
      failure = ParseXmlPart(package, fuzz::RecipePackage::kPart, content, reader);
      if (!failure && content.has_table()) fuzz::CheckCells(content.TakeSheet());
      break;
    }
  }
  if (failure && Sentence(*failure).empty()) fuzz::Violated("an error without a reason", "");
  return 0;
}
