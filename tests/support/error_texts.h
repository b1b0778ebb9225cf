#pragma once

namespace kestrin::testing {

// The reasons Kestrin gives for the system's errors, as a user reads them
// (ErrorText, common/failure.h): the C library's texts on Linux, Windows' own
// words on Windows. Written out here, not taken from ErrorText, so that a test
// sees when they change.
#ifdef _WIN32
inline constexpr const char* kNoSuchFile = "The system cannot find the file specified";
// A folder on the way that does not exist: Windows tells it from a missing file.
inline constexpr const char* kNoSuchFolder = "The system cannot find the path specified";
// A path through a file ("list.txt/x"): to Windows a path it cannot find.
inline constexpr const char* kThroughAFile = "The system cannot find the path specified";
inline constexpr const char* kAccessDenied = "Access is denied";
inline constexpr const char* kIsAFolder = "it is a folder";
inline constexpr const char* kDiskFull = "There is not enough space on the disk";
inline constexpr const char* kDeviceError =
    "The request could not be performed because of an I/O device error";
inline constexpr const char* kReadOnlyDisk = "the folder is read-only";
#else
inline constexpr const char* kNoSuchFile = "No such file or directory";
inline constexpr const char* kNoSuchFolder = "No such file or directory";
inline constexpr const char* kThroughAFile = "Not a directory";
inline constexpr const char* kAccessDenied = "Permission denied";
inline constexpr const char* kIsAFolder = "Is a directory";
inline constexpr const char* kDiskFull = "No space left on device";
inline constexpr const char* kDeviceError = "Input/output error";
inline constexpr const char* kReadOnlyDisk = "Read-only file system";
#endif

}  // namespace kestrin::testing
