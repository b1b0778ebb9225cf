#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

// A failure the user must be told about, in its parts: what was being done,
// to which file, and why. Whoever knows a part fills it in (a reader knows
// why it cannot read a workbook, the job which file it is), and only the
// drivers put the parts into words: kestrin-cli as a sentence (Sentence),
// the window as a box of its own.
struct Failure {
  // Which sentence tells it.
  enum class Form : std::uint8_t {
    kCannot,           // `cannot read "/lists/payees.txt": Permission denied`
    kNotEnoughMemory,  // `not enough memory to read "/lists/payees.xlsx"`
    kNotAList,         // `"/lists/payees.pdf" is neither a txt, csv, xls, xlsx or ods file.`
    // `No row of "/lists/payees.txt" can be uploaded: of its 12 rows, ... Nothing was
    // written; the files of earlier runs are as they were.`
    kNothingToUpload,
  };

  // Why, in a few words of Kestrin's own or the system's: "the workbook is
  // damaged or truncated", "Permission denied".
  std::string reason;
  // What was being done ("read", "write", "write into", "prepare", "convert")
  // and to which file or folder; both empty where the reason says it all.
  std::string action = {};
  std::string path = {};
  // The job stopped because the user asked it to (Cancellation()), not
  // because something failed.
  bool cancelled = false;
  Form form = Form::kCannot;
};

// The failure as one sentence, the way kestrin-cli prints it and the forms
// above show: the reason alone while no file is named.
std::string Sentence(const Failure& failure);

// `failure` said of `path` (a reader's, once its caller knows the file), and
// of `action` unless it says what was being done; as it is when it names a
// file already or is a cancellation.
Failure OfFile(Failure failure, std::string_view action, std::string_view path);

// An errno value of Kestrin's own: the file is open in another program that does not let
// it be replaced or removed (Windows refuses that; Linux never does).
inline constexpr int kErrnoInUse = 0x4B00;

// The reason an errno value stands for: the C library's text on Linux, Windows' own words
// on Windows ("Access is denied"), or Kestrin's for its own.
std::string ErrorText(int error_number);

// What a job that stops on the user's request returns through its failure
// path, so that everything it started is undone as after a failure.
Failure Cancellation();

// `cannot <verb> "<path>": <reason>`, the one shape every file failure takes.
Failure FileFailure(std::string_view verb, std::string_view path, std::string_view reason);

// The same, with the reason taken from an errno value.
Failure FileFailure(std::string_view verb, std::string_view path, int error_number);

// What a job says when memory ran out while it read `path` (an allocation
// failed): `not enough memory to read "<path>"`.
Failure NotEnoughMemory(std::string_view path);

}  // namespace kestrin
