/*
 * Checks that SecretBytes keeps its bytes out of core dumps, refuses to grow past the capacity it
 * was built with, wipes what it gives up and hands over its memory on a move. The core dump check
 * asks the kernel, by looking up the buffer's address in the process's own memory map; the others
 * need only the public methods.
 */
#include "common/secrets/secret_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace kestrin {
namespace {

#ifndef _WIN32

// The VmFlags of the mapping that holds `address`, from /proc/self/smaps.
std::string FlagsOfMappingAt(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream range(line);
    // Only the first line of a mapping parses as hex, dash, hex. An attribute line does not, even
    // AnonHugePages, whose first letter is a hex digit, so it goes on to the VmFlags check.
    if (range >> std::hex >> start >> dash >> end && dash == '-') {
      // The end of a range is exclusive, so an address on a boundary belongs to the mapping that
      // starts there.
      inside = start <= at && at < end;
    } else if (inside && line.starts_with("VmFlags:")) {
      return line;
    }
  }
  return "(no mapping)";
}

#endif

TEST(secret_bytes, live_in_pages_that_core_dumps_leave_out) {
#ifdef _WIN32
  GTEST_SKIP() << "core dumps and /proc/self/smaps are Linux's";
#else
  SecretBytes secret(64);
  ASSERT_TRUE(secret.Append("hunter2", 7));
  // "dd" is the kernel's flag for a mapping left out of core dumps, as madvise with MADV_DONTDUMP
  // sets it.
  EXPECT_NE(FlagsOfMappingAt(secret.data()).find(" dd"), std::string::npos)
      << FlagsOfMappingAt(secret.data());
#endif
}

TEST(secret_bytes, hold_no_more_than_their_capacity) {
  SecretBytes secret(8);
  EXPECT_TRUE(secret.Append("12345678", 8));
  EXPECT_FALSE(secret.Append("9", 1));
  EXPECT_FALSE(secret.Resize(9));
  EXPECT_EQ(secret.view(), "12345678");
}

TEST(secret_bytes, bytes_given_up_read_zero_again) {
  SecretBytes secret(16);
  secret.Append("password", 8);
  // Shrinking to 4 gives up "word"; growing back to 8 must show four zeros there, not the old
  // letters.
  secret.Resize(4);
  ASSERT_TRUE(secret.Resize(8));
  EXPECT_EQ(secret.view(), std::string("pass\0\0\0\0", 8));
  secret.Clear();
  ASSERT_TRUE(secret.Resize(8));
  EXPECT_EQ(secret.view(), std::string(8, '\0'));
}

TEST(secret_bytes, a_move_takes_the_bytes_and_leaves_nothing_behind) {
  SecretBytes first(16);
  first.Append("key", 3);
  const unsigned char* held = first.data();
  SecretBytes second(std::move(first));
  EXPECT_EQ(second.data(), held);  // the bytes never move in memory
  EXPECT_EQ(second.view(), "key");
  EXPECT_EQ(first.data(), nullptr);  // NOLINT(bugprone-use-after-move): what is tested
  EXPECT_EQ(first.capacity(), 0u);
  EXPECT_FALSE(first.Append("x", 1));
}

}  // namespace
}  // namespace kestrin
