/*
 * Cuts text into lines, either from a view in memory (TakeLine) or from a byte source read in
 * chunks (LineReader). Next scans the unread part of chunk_ and calls Fill when none is left; Fill
 * reads bytes straight into chunk_, or leaves wide encodings to FillDecoded. A line that ends
 * within its chunk is returned as a view into chunk_, while one that crosses chunks is gathered in
 * carried_ first.
 */
#include "common/input/line_reader.h"

#include <cerrno>
#include <cstring>

#include "common/input/input_limits.h"
#include "common/input/read_file.h"
#include "common/text/text.h"

namespace kestrin {

bool TakeLine(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  const std::size_t lf = std::min(rest.find('\n'), rest.size());
  // The CR is sought only before the first LF. In "a\rb\n" that gives lf 3 and end 1, so the line
  // is "a" and "b\n" remains.
  const std::size_t end = std::min(rest.substr(0, lf).find('\r'), lf);
  line = rest.substr(0, end);
  std::size_t line_end = end < rest.size() ? 1 : 0;
  // Without an LF, lf equals rest.size(). The last test keeps "a\r" at a one-byte line end, where
  // two would run past the text.
  if (end < lf && end + 1 == lf && lf < rest.size()) line_end = 2;  // CR LF
  rest.remove_prefix(end + line_end);
  return true;
}

std::variant<LineReader, Failure> LineReader::Open(const std::string& path, const FileSystem& fs,
                                                   TextEncoding encoding) {
  auto opened = InputFile::Open(path, fs);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  std::unique_ptr<InputFile>& file = std::get<std::unique_ptr<InputFile>>(opened);
  auto reader = Over(*file, path, encoding);
  // The reader points at the InputFile itself, which stays where it is when its unique_ptr moves,
  // so source_ remains valid. If Over failed, `opened` still owns the file and closes it.
  if (auto* made = std::get_if<LineReader>(&reader)) made->owned_ = std::move(file);
  return reader;
}

std::variant<LineReader, Failure> LineReader::Over(const ByteSource& source, std::string path,
                                                   TextEncoding encoding) {
  // InputFile::Open sets no size bound, so the bound for text files is applied here, to both ways
  // of making a reader.
  if (source.size() > kMaxInputBytes) {
    return OfFile(TooLarge(kMaxInputBytes), "read", path);
  }
  return LineReader(std::move(path), source, encoding);
}

LineReader::LineReader(std::string path, const ByteSource& source, TextEncoding encoding)
    : path_(std::move(path)),
      source_(&source),
      size_(source.size()),
      chunk_(kChunkBytes, '\0'),
      encoding_(encoding),
      decoder_(encoding) {}

// The position in the chunk is held as offsets, so it survives the move of chunk_. A field added
// to the class must be added here too, or a moved reader falls back to its default.
LineReader::LineReader(LineReader&& other) noexcept
    : path_(std::move(other.path_)),
      owned_(std::move(other.owned_)),
      source_(other.source_),
      size_(other.size_),
      read_at_(other.read_at_),
      chunk_(std::move(other.chunk_)),
      begin_(other.begin_),
      end_(other.end_),
      chunk_from_(other.chunk_from_),
      chunk_bytes_(other.chunk_bytes_),
      carried_(std::move(other.carried_)),
      skip_lf_(other.skip_lf_),
      encoding_(other.encoding_),
      decoder_(std::move(other.decoder_)),
      raw_(std::move(other.raw_)),
      at_start_(other.at_start_),
      line_number_(other.line_number_),
      at_end_(other.at_end_),
      failure_(std::move(other.failure_)) {}

LineReader::~LineReader() = default;

// The next bytes of the source into `buffer`: how many, 0 at its end, or
// none when reading failed (failure_ says why).
std::optional<std::size_t> LineReader::ReadNext(std::string& buffer) {
  auto read = source_->Read(read_at_, buffer.data(), buffer.size());
  if (auto* failure = std::get_if<Failure>(&read)) {
    failure_ = OfFile(*failure, "read", path_);
    at_end_ = true;
    return std::nullopt;
  }
  read_at_ += std::get<std::size_t>(read);
  return std::get<std::size_t>(read);
}

bool LineReader::Fill() {
  if (at_end_) return false;
  if (encoding_ != TextEncoding::kUtf8OrWindows1252) return FillDecoded();
  const std::optional<std::size_t> got = ReadNext(chunk_);
  if (!got) return false;
  begin_ = 0;
  end_ = *got;
  // Must come before chunk_bytes_ is replaced: it moves past the previous chunk. At the end of the
  // file both chunk_bytes_ and end_ become 0, and position() returns chunk_from_ alone.
  chunk_from_ += chunk_bytes_;
  chunk_bytes_ = *got;
  if (*got == 0) at_end_ = true;
  return *got > 0;
}

// Reads the next bytes and decodes them into the chunk, until it holds at
// least one character or the file ends.
bool LineReader::FillDecoded() {
  raw_.resize(kChunkBytes);
  chunk_from_ += chunk_bytes_;
  chunk_bytes_ = 0;
  for (;;) {
    const std::optional<std::size_t> got = ReadNext(raw_);
    if (!got) return false;
    chunk_.clear();
    begin_ = 0;
    // Several reads may go into one chunk when the first yields no character, so their bytes are
    // added up for position().
    chunk_bytes_ += *got;
    if (*got == 0) {
      at_end_ = true;
      decoder_.Finish(chunk_);
    } else {
      std::string_view bytes(raw_.data(), *got);
      if (at_start_) {
        // The mark says the encoding and is no character of the first line.
        at_start_ = false;
        const DetectedEncoding mark = DetectTextEncoding(bytes);
        // Only a mark of the reader's own encoding is dropped; otherwise the bytes go to the
        // decoder as they are.
        if (mark.encoding == encoding_) bytes.remove_prefix(mark.mark_length);
      }
      decoder_.Decode(bytes, chunk_);
    }
    end_ = chunk_.size();
    // Text that Finish adds at the end of the file is still handed out; the next Fill then sees
    // at_end_ and returns false.
    if (end_ > 0 || at_end_) return end_ > 0;
  }
}

bool LineReader::Next(std::string_view& line) {
  LineSeparators separators;
  return Next(line, separators);
}

bool LineReader::Next(std::string_view& line, LineSeparators& separators) {
  carried_.clear();
  bool carrying = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) {
      // With nothing carried, the text ended right after a line end or was empty, so there is no
      // further line. After a failed read, a partly carried line is dropped.
      if (failure_ || !carrying) return false;
      // The last line has no line end.
      ++line_number_;
      line = carried_;
      separators = FindLineSeparators(line);
      return true;
    }
    if (skip_lf_) {
      // Cleared whatever byte comes first, since only an LF directly after the CR belongs to it.
      // Left in place, that LF would be returned as an empty line.
      skip_lf_ = false;
      if (chunk_[begin_] == '\n') {
        ++begin_;
        // Back to the top, as the LF may have been the chunk's only byte.
        continue;
      }
    }
    // The scan runs on through the chunk, not the line alone: it stops at
    // the line's end however far it reads ahead.
    const char* start = chunk_.data() + begin_;
    const std::size_t length = ScanLine({start, end_ - begin_}, separators);
    // Checked before anything is appended, so carried_ never grows past the bound.
    if (carried_.size() + length > kMaxLineBytes) {
      failure_ = FileFailure("read", path_,
                             "line " + GroupedCount(line_number_ + 1) + " is longer than " +
                                 ByteSize(kMaxLineBytes) + ", the most a line may hold");
      at_end_ = true;
      return false;
    }
    if (begin_ + length < end_) {  // a line end follows
      const std::size_t end = begin_ + length;
      const bool cr = chunk_[end] == '\r';
      // In "ab\r\ncd" the length is 2, the CR is at 2 and the LF at 3, so begin_ becomes 4.
      const bool cr_lf = cr && end + 1 < end_ && chunk_[end + 1] == '\n';
      begin_ = end + (cr_lf ? 2 : 1);
      // A CR that ends the chunk may have its LF in the next one.
      skip_lf_ = cr && begin_ == end_;
      ++line_number_;
      if (!carrying) {
        line = {start, length};
      } else {
        carried_.append(start, length);
        line = carried_;
        // The scan saw only the last piece of the line, so the separators are found again over the
        // joined text.
        separators = FindLineSeparators(line);
      }
      return true;
    }
    // No line end in this chunk: the piece is copied out, because the next Fill overwrites chunk_.
    carried_.append(start, length);
    carrying = true;
    begin_ = end_;
  }
}

}  // namespace kestrin
