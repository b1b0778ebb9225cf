#pragma once

#include <cstddef>
#include <string_view>

namespace kestrin {

// Overwrites `size` bytes at `data` with zeros in a way the compiler may not
// leave out because the memory is about to be freed.
void WipeMemory(void* data, std::size_t size);

// Bytes that must not outlive their use: a password, the keys derived from it
// and the hashes in between. They live in pages of their own that are left
// out of core dumps and kept out of swap where the system allows, and are
// wiped when the object goes. The capacity is fixed when made, so the bytes
// never move and no copy is left behind in freed memory.
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::size_t capacity);
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  SecretBytes(SecretBytes&& other) noexcept;
  SecretBytes& operator=(SecretBytes&& other) noexcept;
  ~SecretBytes();

  unsigned char* data() { return data_; }
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {reinterpret_cast<const char*>(data_), size_}; }

  // Sets the size, up to the capacity; bytes past the old size read zero.
  // False, and nothing changed, beyond the capacity.
  bool Resize(std::size_t size);
  // Appends `count` bytes; false, and nothing appended, when they do not fit.
  bool Append(const void* bytes, std::size_t count);
  // Wipes the bytes and makes the size 0.
  void Clear();

 private:
  void Release();

  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t mapped_ = 0;  // whole pages
};

}  // namespace kestrin
