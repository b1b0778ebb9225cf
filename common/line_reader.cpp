/*
 * Hands out a text file's lines one at a time from a chunk of the file held in memory. Next looks
 * for an LF between begin_ and end_ and calls Fill once the two meet; Fill reads bytes as they
 * are, or leaves wide text to FillDecoded, which turns it into UTF-8 first. A line inside one
 * chunk comes back as a view into it, while one that crosses chunks is gathered in carried_. End
 * of file and failure both set at_end_, which stops further reads, and failure_ tells them apart.
 */
#include "common/line_reader.h"

#include <cerrno>
#include <cstring>

#include "common/read_file.h"

namespace kestrin {
namespace {

constexpr std::size_t kChunkBytes = 1 << 16;

}  // namespace

std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// "a\r\n\nb" gives "a", "" and "b", then false.
bool TakeLine(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  const std::size_t lf = rest.find('\n');
  if (lf == std::string_view::npos) {
    line = WithoutCr(rest);
    rest = {};
  } else {
    line = WithoutCr(rest.substr(0, lf));
    rest.remove_prefix(lf + 1);
  }
  return true;
}

std::variant<LineReader, Failure> LineReader::Open(const std::string& path, const FileSystem& fs,
                                                   TextEncoding encoding) {
  auto opened = OpenRegularFile(path, fs);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  return LineReader(path, std::get<OpenedFile>(opened).fd, std::get<OpenedFile>(opened).size, fs,
                    encoding);
}

LineReader::LineReader(std::string path, int fd, std::uint64_t size, const FileSystem& fs,
                       TextEncoding encoding)
    : path_(std::move(path)),
      fd_(fd),
      size_(size),
      fs_(&fs),
      chunk_(kChunkBytes, '\0'),
      encoding_(encoding),
      decoder_(encoding) {}

LineReader::LineReader(LineReader&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(other.fd_),
      size_(other.size_),
      fs_(other.fs_),
      chunk_(std::move(other.chunk_)),
      begin_(other.begin_),
      end_(other.end_),
      chunk_from_(other.chunk_from_),
      chunk_bytes_(other.chunk_bytes_),
      carried_(std::move(other.carried_)),
      encoding_(other.encoding_),
      decoder_(std::move(other.decoder_)),
      raw_(std::move(other.raw_)),
      at_start_(other.at_start_),
      line_number_(other.line_number_),
      at_end_(other.at_end_),
      failure_(std::move(other.failure_)) {
  // The descriptor now belongs to the new object, so the destructor of the old one must not close
  // it.
  other.fd_ = -1;
}

LineReader::~LineReader() {
  if (fd_ >= 0) fs_->Close(fd_);
}

bool LineReader::Fill() {
  if (at_end_) return false;
  // UTF-8 and Windows-1252 need no decoding to find line ends: in both, the byte 0x0A is only ever
  // an LF.
  if (encoding_ != TextEncoding::kUtf8OrWindows1252) return FillDecoded();
  for (;;) {
    const ssize_t got = fs_->Read(fd_, chunk_.data(), chunk_.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      failure_ = FileFailure("read", path_, errno);
      at_end_ = true;
      return false;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    // The old chunk's size is added before chunk_bytes_ is overwritten, which keeps position()
    // right. At the end of the file got is 0, so position() becomes the count of all bytes read.
    chunk_from_ += chunk_bytes_;
    chunk_bytes_ = static_cast<std::uint64_t>(got);
    if (got == 0) at_end_ = true;
    return got > 0;
  }
}

// Reads the next bytes and decodes them into the chunk, until it holds at
// least one character or the file ends.
bool LineReader::FillDecoded() {
  raw_.resize(kChunkBytes);
  chunk_from_ += chunk_bytes_;
  // This adds up over the loop, because one read may decode to nothing, for example when it holds
  // only a byte-order mark.
  chunk_bytes_ = 0;
  for (;;) {
    const ssize_t got = fs_->Read(fd_, raw_.data(), raw_.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      failure_ = FileFailure("read", path_, errno);
      at_end_ = true;
      return false;
    }
    chunk_.clear();
    begin_ = 0;
    chunk_bytes_ += static_cast<std::uint64_t>(got);
    if (got == 0) {
      at_end_ = true;
      // Whatever Finish puts out still goes to the caller as a last chunk; at_end_ is already set,
      // so the Fill after it returns false.
      decoder_.Finish(chunk_);
    } else {
      std::string_view bytes(raw_.data(), static_cast<std::size_t>(got));
      if (at_start_) {
        // The mark says the encoding and is no character of the first line.
        at_start_ = false;
        const DetectedEncoding mark = DetectTextEncoding(bytes);
        if (mark.encoding == encoding_) bytes.remove_prefix(mark.mark_length);
      }
      decoder_.Decode(bytes, chunk_);
    }
    end_ = chunk_.size();
    if (end_ > 0 || at_end_) return end_ > 0;
  }
}

bool LineReader::Next(std::string_view& line) {
  carried_.clear();
  bool carrying = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) {
      // A failure drops the part of a line gathered so far. Without one, nothing carried means
      // that the last line ended with LF or the file is empty.
      if (failure_ || !carrying) return false;
      // The last line has no LF.
      ++line_number_;
      line = WithoutCr(carried_);
      return true;
    }
    const char* start = chunk_.data() + begin_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    const std::size_t length = lf != nullptr ? static_cast<std::size_t>(lf - start) : end_ - begin_;
    // Checked before anything is appended, so carried_ stays within the limit. A CR before the LF
    // counts towards the length.
    if (carried_.size() + length > kMaxLineBytes) {
      failure_ = FileFailure("read", path_,
                             "line " + std::to_string(line_number_ + 1) + " is longer than " +
                                 std::to_string(kMaxLineBytes >> 20) + " MiB");
      at_end_ = true;
      return false;
    }
    if (lf != nullptr) {
      begin_ += length + 1;
      ++line_number_;
      if (!carrying) {
        line = WithoutCr({start, length});
      } else {
        carried_.append(start, length);
        // The CR is looked for in the joined line, since it may have ended one chunk while its LF
        // began the next.
        line = WithoutCr(carried_);
      }
      return true;
    }
    // The bytes are copied because the next Fill overwrites chunk_. Setting begin_ to end_ below
    // is what makes the loop call it.
    carried_.append(start, length);
    carrying = true;
    begin_ = end_;
  }
}

}  // namespace kestrin
