/*
 * Checks that a Standard-encrypted .xlsx decrypts to the exact bytes of its plain twin, and that
 * the size written at the head of the encrypted stream is obeyed. Each test takes the two streams
 * out of the compound file, may spoil the package stream, and decrypts with the one scripted
 * password.
 */
#include "sheets/crypto/encrypted_package.h"

#include <gtest/gtest.h>

#include <string>

#include "sheets/container/compound_file.h"
#include "support/scripted_passwords.h"
#include "support/temp_folder.h"

namespace kestrin::sheets {
namespace {

using testing::FixturePath;
using testing::ReadBytes;
using testing::ScriptedPasswords;

struct Streams {
  std::string info, package;
};

// The two streams of the Standard-encrypted fixture (password "kestrin").
Streams StandardStreams() {
  const std::string file = ReadBytes(FixturePath("sheets/encrypted-standard.xlsx"));
  const auto parsed = CompoundFile::Parse(file);
  // A reference into `parsed`, which has to live until both streams are copied out.
  const auto& compound = std::get<CompoundFile>(parsed);
  return {std::get<std::string>(compound.ReadStream("EncryptionInfo", 1 << 20)),
          std::get<std::string>(compound.ReadStream("EncryptedPackage", 1 << 30))};
}

// Gives the plain bytes or "refused: " and the reason, so one string comparison covers either
// outcome.
std::string Decrypted(const Streams& streams) {
  ScriptedPasswords passwords({"kestrin"});
  LoadOptions options;
  options.passwords = &passwords;
  auto decrypted = DecryptPackageStreams(streams.info, streams.package, "/l/p.xlsx", options);
  if (auto* failure = std::get_if<Failure>(&decrypted)) return "refused: " + Sentence(*failure);
  return std::get<std::string>(decrypted);
}

TEST(encrypted_package, decrypts_to_the_package_of_the_size_it_gives) {
  const Streams streams = StandardStreams();
  const std::string package = Decrypted(streams);
  EXPECT_EQ(package, ReadBytes(FixturePath("sheets/libreoffice.xlsx")));
}

TEST(encrypted_package, junk_in_the_sizes_high_half_is_passed_over) {
  Streams streams = StandardStreams();
  const std::string package = Decrypted(streams);
  // Byte 6 lies in bytes 4 to 7, the upper half of the eight-byte little-endian size.
  streams.package[6] = '\x5A';
  EXPECT_EQ(Decrypted(streams), package);
}

TEST(encrypted_package, a_size_past_the_data_is_a_truncated_workbook) {
  // Both cuts are multiples of AES's 16-byte block, so no part of a block is left over and only
  // the size betrays the loss.
  for (const std::size_t cut : {std::size_t{16}, std::size_t{4096}}) {
    Streams streams = StandardStreams();
    streams.package.resize(streams.package.size() - cut);
    EXPECT_EQ(Decrypted(streams), "refused: the workbook is damaged or truncated") << cut;
  }
  // Seven bytes are one too few for the size itself.
  EXPECT_EQ(Decrypted({StandardStreams().info, "1234567"}),
            "refused: the workbook is damaged or truncated");
}

}  // namespace
}  // namespace kestrin::sheets
