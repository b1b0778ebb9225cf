#include "common/secrets/secret_bytes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstring>
#include <new>
#include <utility>

namespace kestrin {

void WipeMemory(void* data, std::size_t size) {
  if (data == nullptr || size == 0) return;
#ifdef _WIN32
  ::SecureZeroMemory(data, size);
#else
  ::explicit_bzero(data, size);
#endif
}

SecretBytes::SecretBytes(std::size_t capacity) : capacity_(capacity) {
  if (capacity == 0) return;
#ifdef _WIN32
  SYSTEM_INFO system{};
  ::GetSystemInfo(&system);
  const std::size_t page = system.dwPageSize;
  mapped_ = (capacity + page - 1) / page * page;
  void* pages = ::VirtualAlloc(nullptr, mapped_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (pages == nullptr) throw std::bad_alloc();
  // Kept out of the page file where the working set allows; it may not, which is no worse
  // than memory without it.
  ::VirtualLock(pages, mapped_);
#else
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  mapped_ = (capacity + page - 1) / page * page;
  void* pages =
      ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  // Neither may fail the secret: a core dump or swap that still gets it is
  // no worse than memory without them, and an unprivileged process may be
  // allowed to lock only a little memory.
  ::madvise(pages, mapped_, MADV_DONTDUMP);
  ::mlock(pages, mapped_);
#endif
  data_ = static_cast<unsigned char*>(pages);
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

SecretBytes::~SecretBytes() { Release(); }

void SecretBytes::Release() {
  if (data_ == nullptr) return;
  WipeMemory(data_, mapped_);
#ifdef _WIN32
  ::VirtualUnlock(data_, mapped_);
  ::VirtualFree(data_, 0, MEM_RELEASE);
#else
  ::munlock(data_, mapped_);
  ::munmap(data_, mapped_);
#endif
  data_ = nullptr;
  size_ = capacity_ = mapped_ = 0;
}

bool SecretBytes::Resize(std::size_t size) {
  if (size > capacity_) return false;
  if (size < size_) WipeMemory(data_ + size, size_ - size);
  size_ = size;
  return true;
}

bool SecretBytes::Append(const void* bytes, std::size_t count) {
  if (count > capacity_ - size_) return false;
  if (count > 0) std::memcpy(data_ + size_, bytes, count);
  size_ += count;
  return true;
}

void SecretBytes::Clear() { Resize(0); }

}  // namespace kestrin
