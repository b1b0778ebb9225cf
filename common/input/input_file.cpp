#include "common/input/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/input/read_file.h"

namespace kestrin {
namespace {

// What the rest of a file is hashed in, once no reader wants it.
constexpr std::size_t kHashChunkBytes = std::size_t{256} * 1024;

}  // namespace

std::variant<std::unique_ptr<InputFile>, Failure> InputFile::Open(const std::string& path,
                                                                  const FileSystem& fs) {
  // Each reader holds its kind to its own bound; the file itself has none.
  auto opened = OpenRegularFile(path, fs, ~std::uint64_t{0});
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  const OpenedFile& file = std::get<OpenedFile>(opened);
  return std::unique_ptr<InputFile>(new InputFile(path, &fs, file.fd, file.size, {}));
}

std::unique_ptr<InputFile> InputFile::InMemory(std::string path, std::string_view bytes) {
  return std::unique_ptr<InputFile>(
      new InputFile(std::move(path), nullptr, -1, bytes.size(), bytes));
}

InputFile::InputFile(std::string path, const FileSystem* fs, int fd, std::uint64_t size,
                     std::string_view memory)
    : path_(std::move(path)),
      fs_(fs),
      fd_(fd),
      size_(size),
      memory_(memory),
      in_memory_(fs == nullptr) {}

InputFile::~InputFile() {
  if (fd_ >= 0) fs_->Close(fd_);
}

// Bytes read in order are hashed at once; bytes read ahead of that (a
// compound file's sector table at its end) are held until the hash comes to
// them, and after, so that they are neither read again to be hashed nor for
// a reader that wants them once more.
void InputFile::Keep(std::uint64_t offset, const char* bytes, std::size_t count) const {
  if (count == 0) return;
  if (offset > hashed_) {
    ahead_.emplace(offset, std::string(bytes, count));
    return;
  }
  if (offset + count <= hashed_) return;
  const std::uint64_t before = hashed_;
  const auto skip = static_cast<std::size_t>(hashed_ - offset);
  hash_.Add({bytes + skip, count - skip});
  hashed_ = offset + count;
  // What was read ahead and is reached now.
  for (auto held = ahead_.upper_bound(before); held != ahead_.end() && held->first <= hashed_;
       ++held) {
    const std::uint64_t end = held->first + held->second.size();
    if (end <= hashed_) continue;
    hash_.Add(
        std::string_view(held->second).substr(static_cast<std::size_t>(hashed_ - held->first)));
    hashed_ = end;
  }
}

std::variant<std::size_t, Failure> InputFile::ReadFile(std::uint64_t offset, char* buffer,
                                                       std::size_t length) const {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = fs_->ReadAt(fd_, buffer + done, length - done, offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failure{ErrorText(errno)};
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  Keep(offset, buffer, done);
  return done;
}

std::optional<Failure> InputFile::ReadHead() const {
  head_.resize(kHeadBytes);
  auto read = ReadFile(0, head_.data(), head_.size());
  if (auto* failure = std::get_if<Failure>(&read)) {
    head_.clear();
    return *failure;
  }
  head_.resize(std::get<std::size_t>(read));
  head_read_ = true;
  return std::nullopt;
}

std::variant<std::size_t, Failure> InputFile::Read(std::uint64_t offset, char* buffer,
                                                   std::size_t length) const {
  if (in_memory_ || whole_read_) {
    const std::string_view held = in_memory_ ? memory_ : std::string_view(whole_);
    if (offset >= held.size()) return std::size_t{0};
    const std::size_t count = std::min(length, held.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, held.data() + offset, count);
    return count;
  }
  if (!head_read_) {
    if (auto failure = ReadHead()) return *failure;
  }
  std::size_t done = 0;
  while (done < length) {
    const std::uint64_t at = offset + done;
    // What is in memory already: the head, or bytes read ahead of the hash.
    std::string_view held;
    if (at < head_.size()) {
      held = std::string_view(head_).substr(static_cast<std::size_t>(at));
    } else if (auto next = ahead_.upper_bound(at); next != ahead_.begin()) {
      const auto& [start, bytes] = *std::prev(next);
      if (at < start + bytes.size()) held = std::string_view(bytes).substr(at - start);
    }
    if (!held.empty()) {
      const std::size_t count = std::min(held.size(), length - done);
      std::memcpy(buffer + done, held.data(), count);
      done += count;
      continue;
    }
    // The rest from the file, up to what is held after it.
    std::size_t want = length - done;
    if (auto next = ahead_.upper_bound(at); next != ahead_.end()) {
      want = static_cast<std::size_t>(std::min<std::uint64_t>(want, next->first - at));
    }
    auto read = ReadFile(at, buffer + done, want);
    if (auto* failure = std::get_if<Failure>(&read)) return *failure;
    if (std::get<std::size_t>(read) == 0) break;
    done += std::get<std::size_t>(read);
  }
  return done;
}

std::variant<std::string_view, Failure> InputFile::Whole(std::uint64_t max_bytes) const {
  if (in_memory_) {
    if (memory_.size() > max_bytes) return TooLarge(max_bytes);
    return memory_;
  }
  if (whole_read_) return std::string_view(whole_);
  if (size_ > max_bytes) return TooLarge(max_bytes);
  // One spare byte, so the read that finds the end needs no room that is not
  // there yet: growing the string then would copy the whole file once more.
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(std::min(size_ + 1, max_bytes)));
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // The file may have grown since it was opened: it is read on, within
      // the bound.
      if (bytes.size() >= max_bytes) break;
      bytes.resize(
          static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size() + 65536, max_bytes)));
    }
    auto read = Read(filled, bytes.data() + filled, bytes.size() - filled);
    if (auto* failure = std::get_if<Failure>(&read)) return *failure;
    if (std::get<std::size_t>(read) == 0) break;
    filled += std::get<std::size_t>(read);
  }
  bytes.resize(filled);
  whole_ = std::move(bytes);
  whole_read_ = true;
  head_.clear();
  ahead_.clear();
  return std::string_view(whole_);
}

// Each byte was hashed as Whole read it, so nothing is hashed twice should the
// bytes be read again.
void InputFile::ReleaseWhole() const {
  if (in_memory_ || !whole_read_) return;
  whole_read_ = false;
  std::string().swap(whole_);
}

std::variant<std::string, Failure> InputFile::Sha256() const {
  if (in_memory_) return Sha256Hex(memory_);
  if (!head_read_ && !whole_read_) {
    if (auto failure = ReadHead()) return *failure;
  }
  // What no reader needed is read now, and only that; what was read ahead
  // is hashed as it is held.
  if (!whole_read_) {
    std::string chunk(kHashChunkBytes, '\0');
    for (;;) {
      std::size_t want = chunk.size();
      if (auto held = ahead_.upper_bound(hashed_); held != ahead_.end()) {
        want = static_cast<std::size_t>(std::min<std::uint64_t>(want, held->first - hashed_));
      }
      auto read = ReadFile(hashed_, chunk.data(), want);
      if (auto* failure = std::get_if<Failure>(&read)) return *failure;
      if (std::get<std::size_t>(read) == 0) break;
    }
  }
  return hash_.Hex();
}

}  // namespace kestrin
