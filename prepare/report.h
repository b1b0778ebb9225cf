#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/failure.h"
#include "common/output/pending_file.h"

namespace kestrin {

// The text of "Potential Errors.txt" (and, line for line, of the upload
// file). Every line ends with CR LF whatever the platform, and lines of any
// length are kept whole. Built in memory, or streamed into a pending file a
// quarter megabyte at a time, so a report of a million lines never sits in
// memory whole.
class Report {
 public:
  Report() = default;
  explicit Report(PendingFile& file) : file_(&file) {}
  // A report whose file could not be made: it writes nothing, and Finish
  // gives `failure`.
  explicit Report(Failure failure) : failure_(std::move(failure)) {}
  // A report nobody reads (the passes run only for what they do to the
  // rows): it keeps no more than a quarter megabyte of text at a time.
  static Report Discarding() {
    Report report;
    report.discarding_ = true;
    return report;
  }

  template <typename... Parts>
  void Line(const Parts&... parts) {
    (Append(parts), ...);
    bytes_ += "\r\n";
    if (!InMemory() && bytes_.size() >= kChunk) Flush();
  }
  void EmptyLine() { Line(); }

  // A line of texts and characters known to hold no line break (the upload
  // file's fields, which the passes have made digits and plain names, and
  // their separators), appended as they are: the buffer grows once a line.
  template <typename... Texts>
  void CleanLine(const Texts&... texts) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + (SizeOf(texts) + ... + 2));
    char* out = bytes_.data() + at;
    ((out = Put(out, texts)), ...);
    out[0] = '\r';
    out[1] = '\n';
    if (!InMemory() && bytes_.size() >= kChunk) Flush();
  }

  // The text so far, when built in memory.
  const std::string& bytes() const { return bytes_; }
  // The text, moved out: a report of a million lines is not copied.
  std::string Take() { return std::move(bytes_); }

  // The first write that failed, or why the file could not be made.
  const std::optional<Failure>& failure() const { return failure_; }

  // Writes what is buffered to the file; the first failure is kept and
  // returned here every time after.
  std::optional<Failure> Finish() {
    if (!InMemory()) Flush();
    return failure_;
  }

 private:
  static constexpr std::size_t kChunk = std::size_t{256} * 1024;

  static std::size_t SizeOf(char) { return 1; }
  static std::size_t SizeOf(std::string_view text) { return text.size(); }
  static char* Put(char* out, char c) {
    *out = c;
    return out + 1;
  }
  static char* Put(char* out, std::string_view text) {
    if (!text.empty()) std::memcpy(out, text.data(), text.size());  // its data may be null
    return out + text.size();
  }

  // Built in memory: neither written to a file nor failed to be.
  bool InMemory() const { return file_ == nullptr && !failure_ && !discarding_; }

  void Flush() {
    if (!failure_ && !discarding_) failure_ = file_->Write(bytes_);
    bytes_.clear();
  }

  // Eight bytes at a time: a word none of whose bytes is below 0x0E (that of
  // CR) holds neither CR nor LF, and only a word with one is looked through.
  static bool HasLineBreak(std::string_view text) {
    constexpr std::uint64_t kEachByte = 0x0101010101010101u, kHighBits = 0x8080808080808080u;
    const auto breaks = [](std::string_view part) {
      return std::any_of(part.begin(), part.end(), [](char c) { return c == '\n' || c == '\r'; });
    };
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, text.data() + at, sizeof bytes);
      const bool low = ((bytes - kEachByte * 0x0E) & ~bytes & kHighBits) != 0;
      if (low && breaks(text.substr(at, 8))) return true;
    }
    return breaks(text.substr(at));
  }

  // A line break inside a cell (a name typed on two lines) would cut the
  // report's line in two: it is shown as a space.
  void Append(std::string_view text) {
    if (!HasLineBreak(text)) {
      bytes_ += text;
      return;
    }
    for (const char c : text) bytes_ += (c == '\r' || c == '\n') ? ' ' : c;
  }
  void Append(const char* text) { Append(std::string_view(text)); }
  void Append(const std::string& text) { Append(std::string_view(text)); }
  template <std::integral Number>
  void Append(Number number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    bytes_.append(digits, end);
  }

  std::string bytes_;
  PendingFile* file_ = nullptr;
  std::optional<Failure> failure_;
  bool discarding_ = false;
};

}  // namespace kestrin
