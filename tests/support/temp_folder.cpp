/*
 * Makes and removes the folders tests work in, and offers small file helpers that mostly throw on
 * failure, so that a broken setup stops the test early. Paths come in and go out as UTF-8 and are
 * converted with PathFromUtf8 and Utf8FromPath for std::filesystem. TempFolder picks a base, makes
 * a fresh folder with a random name in it and removes that folder, not the base, at the end.
 */
#include "support/temp_folder.h"

#ifndef _WIN32
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "common/system/utf8_path.h"

namespace kestrin::testing {

using kestrin::PathFromUtf8;
using kestrin::Utf8FromPath;

namespace {

std::string DefaultBase() {
  const char* base = std::getenv("KESTRIN_TEST_TEMP");
  if (base == nullptr) base = std::getenv("TMPDIR");
  // An empty value counts as none. KESTRIN_TEST_TEMP set but empty still keeps TMPDIR from being
  // looked up above.
  if (base != nullptr && *base != '\0') return base;
  return Utf8FromPath(std::filesystem::temp_directory_path());
}

}  // namespace

TempFolder::TempFolder() : TempFolder(DefaultBase()) {}

TempFolder::TempFolder(const std::string& base) {
  const std::filesystem::path folder = PathFromUtf8(base);
  std::error_code made;
  // The result is not looked at: if the base could not be made, create_directory below fails and
  // throws.
  std::filesystem::create_directories(folder, made);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        folder / ("kestrin-test-" + std::to_string(random() % 1000000000));
    std::error_code error;
    // Returns false without an error when the folder already exists, as when another test drew the
    // same number; then the next number is tried, up to 100 times. A real error throws at once.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = Utf8FromPath(candidate);
      return;
    }
    if (error) throw std::runtime_error("cannot make a folder in " + base);
  }
  throw std::runtime_error("no fresh folder name in " + base);
}

std::string TmpfsBase() {
#ifdef _WIN32
  return "";
#else
  struct statfs status {};
  // The folder may exist without being on tmpfs, so its file system type is checked as well.
  if (::statfs("/dev/shm", &status) != 0 || status.f_type != TMPFS_MAGIC) return "";
  return "/dev/shm";
#endif
}

TempFolder::~TempFolder() {
  // Taking the error code keeps remove_all from throwing on a file system error, which in a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(PathFromUtf8(path_), ignored);
}

std::vector<std::string> TempFolder::Entries() const { return EntriesOf(path_); }

std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(folder))) {
    names.push_back(Utf8FromPath(entry.path().filename()));
  }
  // directory_iterator gives the entries in no set order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path) { return std::filesystem::exists(PathFromUtf8(path)); }

std::string WriteSparseFile(const std::string& path) {
  WriteBytes(path, "");
  std::error_code error;
  // Growing the file by its size alone writes no data. The shift is done in uintmax_t, as 2 << 30
  // = 2147483648 does not fit a 32-bit int.
  std::filesystem::resize_file(PathFromUtf8(path), std::uintmax_t{2} << 30, error);
  if (error) throw std::runtime_error("cannot grow " + path);
  return path;
}

std::string MakeFolder(const std::string& path) {
  // False also when the folder is already there, so the folder returned is always a new one.
  if (!std::filesystem::create_directory(PathFromUtf8(path))) {
    throw std::runtime_error("cannot make the folder " + path);
  }
  return path;
}

std::string MakeFifo(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return "";
#else
  if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make the FIFO " + path);
  return path;
#endif
}

std::string RootedPath(std::string_view posix_path) {
  std::string path(posix_path);
  if (kestrin::kPathSeparator == '/') return path;
  std::replace(path.begin(), path.end(), '/', kestrin::kPathSeparator);
  return "C:" + path;
}

std::string FixturePath(std::string_view relative) {
  const char* root = std::getenv("KESTRIN_FIXTURES");
  std::string path = kestrin::JoinPath(root != nullptr ? root : "tests/fixtures", relative);
  // `relative` is given with "/", which becomes the system's separator here.
  std::replace(path.begin(), path.end(), '/', kestrin::kPathSeparator);
  return path;
}

}  // namespace kestrin::testing
