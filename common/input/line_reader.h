#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/input/byte_source.h"
#include "common/input/input_file.h"
#include "common/system/file_system.h"
#include "common/text/text_encoding.h"
#include "common/text/text_fields.h"

namespace kestrin {

// The line rule of every text file Kestrin reads: a line ends at LF, at CR LF
// or at a CR alone (as Excel for Mac's "Text (Macintosh)" ends lines), and a
// text that ends with a line end has no empty last line.

// Cuts the next line off the front of `rest` by that rule; false when `rest`
// is empty.
bool TakeLine(std::string_view& rest, std::string_view& line);

// Reads a text file one line at a time by that rule, in chunks, so that
// memory stays bounded by the longest line rather than the file; a line
// longer than kMaxLineBytes is refused rather than held. A file in UTF-16 or
// UTF-32 is read as UTF-8, without its byte-order mark; other files as they
// are, byte for byte.
class LineReader {
 public:
  static std::variant<LineReader, Failure> Open(
      const std::string& path, const FileSystem& fs = RealFileSystem(),
      TextEncoding encoding = TextEncoding::kUtf8OrWindows1252);
  // The same for a file opened already, `source` (which must outlive the
  // reader), whose failures name it `path`.
  static std::variant<LineReader, Failure> Over(const ByteSource& source, std::string path,
                                                TextEncoding encoding);

  LineReader(LineReader&& other) noexcept;
  LineReader& operator=(LineReader&&) = delete;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();

  // How many bytes the reader reads from the file at a time.
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

  // The next line, valid until the next call; false at the end of the file or
  // when reading failed (see failure()).
  bool Next(std::string_view& line);
  // The same, with the line's separators as FindLineSeparators(line) gives
  // them, found in the one scan that finds where the line ends.
  bool Next(std::string_view& line, LineSeparators& separators);

  // The file's size when it was opened.
  std::uint64_t size() const { return size_; }
  // How many bytes of the file the lines returned so far took, line ends
  // included: the share read is position() / size(). In UTF-16 or UTF-32 it
  // is the share of the chunk's file bytes that its lines so far decoded
  // from, which is exact at every chunk's end.
  std::uint64_t position() const {
    if (end_ == 0) return chunk_from_ + chunk_bytes_;
    return chunk_from_ + chunk_bytes_ * begin_ / end_;
  }

  // Why reading stopped early, naming the file.
  const std::optional<Failure>& failure() const { return failure_; }

 private:
  LineReader(std::string path, const ByteSource& source, TextEncoding encoding);
  std::optional<std::size_t> ReadNext(std::string& buffer);
  bool Fill();  // false at end of file or on failure
  bool FillDecoded();

  std::string path_;
  std::unique_ptr<InputFile> owned_;  // the file Open opened
  const ByteSource* source_;
  std::uint64_t size_;
  std::uint64_t read_at_ = 0;  // where the next chunk starts in the source
  std::string chunk_;
  std::size_t begin_ = 0;  // unread bytes are chunk_[begin_, end_)
  std::size_t end_ = 0;
  std::uint64_t chunk_from_ = 0;   // where in the file the chunk's bytes begin
  std::uint64_t chunk_bytes_ = 0;  // how many of the file's bytes the chunk holds, decoded
  std::string carried_;            // a line that runs past the end of a chunk
  bool skip_lf_ = false;           // a CR ended the last chunk: an LF that starts the next is its
  TextEncoding encoding_;
  WideTextDecoder decoder_;
  std::string raw_;  // the file's bytes before decoding, for wide text
  bool at_start_ = true;
  std::uint64_t line_number_ = 0;
  bool at_end_ = false;
  std::optional<Failure> failure_;
};

}  // namespace kestrin
