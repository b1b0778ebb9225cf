#pragma once

#include <string>

namespace kestrin::testing {

// Whether the system keeps a program from replacing or removing a file that
// another program holds open without sharing that: Windows does (a workbook
// open in Excel), Linux never does.
#ifdef _WIN32
inline constexpr bool kHeldFilesStay = true;
#else
inline constexpr bool kHeldFilesStay = false;
#endif

// Holds a file open as Excel holds a workbook it shows: others may read it,
// not write, rename or remove it. Does nothing where kHeldFilesStay is false.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path);
  ~HeldFile();  // NOLINT(performance-trivially-destructible): Windows' closes a handle
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // Whether the file is held (where files can be).
  bool held() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

}  // namespace kestrin::testing
