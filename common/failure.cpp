/*
 * Makes Failure values and puts them into words. ErrorText turns an errno value into a reason,
 * FileFailure joins it to an action and a path, and OfFile adds those two to a failure that came
 * without a path. Sentence is the last step and reads the parts by the failure's form.
 */
#include "common/failure.h"

#include <cerrno>
#include <cstring>

namespace kestrin {
namespace {

#ifdef _WIN32

// The reasons in the words Windows itself uses for them (its system messages, without
// their full stop), so that a clerk reads what Explorer or Excel would say; the errno
// values are those the file-system seam gives for Win32 errors (common/system/win32.h).
std::string WindowsText(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "The system cannot find the file specified";
    case ENOTDIR:
      return "The system cannot find the path specified";
    case EACCES:
    case EPERM:
      return "Access is denied";
    case EROFS:
      return "the folder is read-only";
    case EISDIR:
      return "it is a folder";
    case ENOSPC:
    // A file that has grown past the allowed size is told as a full disk, in the same words as
    // ENOSPC.
    case EFBIG:
      return "There is not enough space on the disk";
    case EEXIST:
      return "The file exists";
    case ENAMETOOLONG:
      return "The filename or extension is too long";
    case EINVAL:
      return "The filename, directory name, or volume label syntax is incorrect";
    case ENOTEMPTY:
      return "The directory is not empty";
    case EXDEV:
      return "The system cannot move the file to a different disk drive";
    case EBADF:
      return "The handle is invalid";
    case ENOMEM:
      return "Not enough memory resources are available to process this command";
    case ENOTSUP:
      return "The request is not supported";
    case EMFILE:
    case ENFILE:
      return "The system cannot open the file";
    case EBUSY:
      return "The requested resource is in use";
    case EPIPE:
      return "The pipe has been ended";
    case EIO:
      return "The request could not be performed because of an I/O device error";
    default:
      // The number is kept in the text, as it is the only clue to a value not listed above.
      return "The request could not be performed (error " + std::to_string(error_number) + ")";
  }
}

#endif

}  // namespace

Failure FileFailure(std::string_view verb, std::string_view path, std::string_view reason) {
  return Failure{
      .reason = std::string(reason), .action = std::string(verb), .path = std::string(path)};
}

std::string ErrorText(int error_number) {
  // Tested before the system's texts on either platform, because this value is Kestrin's own and
  // the system has no words for it.
  if (error_number == kErrnoInUse) return "the file is open in another program";
#ifdef _WIN32
  return WindowsText(error_number);
#else
  return std::strerror(error_number);
#endif
}

Failure NotEnoughMemory(std::string_view path) {
  // The action is fixed, so Sentence gives `not enough memory to read "a.xlsx"`; the reason is not
  // used in that form.
  return Failure{.reason = "not enough memory",
                 .action = "read",
                 .path = std::string(path),
                 .form = Failure::Form::kNotEnoughMemory};
}

Failure Cancellation() { return Failure{.reason = "cancelled", .cancelled = true}; }

std::string Sentence(const Failure& failure) {
  const std::string quoted = "\"" + failure.path + "\"";
  switch (failure.form) {
    case Failure::Form::kNotEnoughMemory:
      return "not enough memory to " + failure.action + " " + quoted;
    case Failure::Form::kNotAList:
      return quoted + " is " + failure.reason + ".";
    case Failure::Form::kNothingToUpload:
      return "No row of " + quoted + " can be uploaded: " + failure.reason +
             " Nothing was written; the files of earlier runs are as they were.";
    // Leaves the switch for the general shape below, the only form that works without an action.
    case Failure::Form::kCannot:
      break;
  }
  // The test is on the action, not the path: a failure with a path but no action is still told by
  // its reason alone.
  if (failure.action.empty()) return failure.reason;
  return "cannot " + failure.action + " " + quoted + ": " + failure.reason;
}

Failure OfFile(Failure failure, std::string_view action, std::string_view path) {
  // The first path given stays, so callers further out may call this again without harm. A bare
  // reason "damaged" with "read" and "a.xlsx" becomes `cannot read "a.xlsx": damaged`; a second
  // call with "b.xlsx" changes nothing.
  if (failure.path.empty() && !failure.cancelled) {
    failure.path = path;
    if (failure.action.empty()) failure.action = action;
  }
  return failure;
}

Failure FileFailure(std::string_view verb, std::string_view path, int error_number) {
  return FileFailure(verb, path, ErrorText(error_number));
}

}  // namespace kestrin
