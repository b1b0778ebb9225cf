/*
 * Checks the digest of a file, which is its SHA-256, size and time of last writing, and the
 * Failure that DigestFile gives in its place when the file cannot be opened or a read breaks off.
 */
#include "common/input/file_digest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "common/system/utf8_path.h"
#include "support/error_texts.h"
#include "support/failing_file_system.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::FailingFileSystem;
using testing::TempFolder;
using testing::WriteBytes;

// The published test vectors of SHA-256, and a file longer than one read.
TEST(file_digest, hashes_the_bytes_as_sha256_does) {
  struct Case {
    std::string bytes;
    const char* sha256;
  } const cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 10));
    // Bytes in memory and the same bytes in a file are held to one expected value, so a failure of
    // only one of them tells hashing from reading.
    EXPECT_EQ(Sha256Hex(c.bytes), c.sha256);
    TempFolder folder;
    WriteBytes(folder / "file.txt", c.bytes);
    auto digest = DigestFile(folder / "file.txt");
    ASSERT_TRUE(std::holds_alternative<FileDigest>(digest));
    EXPECT_EQ(std::get<FileDigest>(digest).sha256, c.sha256);
    EXPECT_EQ(std::get<FileDigest>(digest).size, c.bytes.size());
  }
}

TEST(file_digest, gives_the_time_the_file_was_last_written) {
  TempFolder folder;
  WriteBytes(folder / "results.txt", "1;101010101;A;0\n");
  // 2024-03-07 12:00:00 UTC.
  constexpr std::time_t kWhen = 1709812800;
  // last_write_time takes the file clock, whose epoch need not be that of Unix time, so the value
  // is converted. Setting a fixed time keeps the test independent of when it runs.
  const auto when =
      std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(kWhen));
  std::filesystem::last_write_time(PathFromUtf8(folder / "results.txt"), when);
  auto digest = DigestFile(folder / "results.txt");
  ASSERT_TRUE(std::holds_alternative<FileDigest>(digest));
  EXPECT_EQ(std::get<FileDigest>(digest).modified, kWhen);
}

TEST(file_digest, a_file_that_cannot_be_read_is_told_with_its_name) {
  TempFolder folder;
  auto missing = DigestFile(folder / "missing.txt");
  ASSERT_TRUE(std::holds_alternative<Failure>(missing));
  EXPECT_EQ(Sentence(std::get<Failure>(missing)),
            "cannot read \"" + folder / "missing.txt" + "\": " + kestrin::testing::kNoSuchFile);

  WriteBytes(folder / "list.txt", std::string(300'000, 'x'));
  // The first read succeeds and the second fails with EIO, so part of the file is already taken
  // in. The result must be the Failure, not a digest of that part.
  const FailingFileSystem fs(FailingFileSystem::Call::kRead, 2, EIO);
  auto failed = DigestFile(folder / "list.txt", fs);
  ASSERT_TRUE(std::holds_alternative<Failure>(failed));
  EXPECT_EQ(Sentence(std::get<Failure>(failed)),
            "cannot read \"" + folder / "list.txt" + "\": " + kestrin::testing::kDeviceError);
}

}  // namespace
}  // namespace kestrin
