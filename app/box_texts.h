#pragma once

#include <string>
#include <string_view>

#include "common/failure.h"

// What the window's boxes say, composed here and nowhere else. The jobs'
// messages are kestrin-cli's too, word for word ("File is ready.", `cannot
// read "/lists/payees.txt": No such file or directory`); the window tells
// them plainer: each box states the problem, the file, the reason in plain
// words and the next step, in sentence case.

enum class JobKind { kPrepare, kConvert };

// What the window knows of the job whose messages it shows.
struct JobFiles {
  JobKind kind = JobKind::kPrepare;
  std::string input;   // the path the job was given
  std::string folder;  // where its outputs go
};

// A failure told plainly.
struct PlainFailure {
  std::string text;
  // The outputs could not be written where they go (no permission, a
  // read-only or full disk, a folder gone): the box offers another folder.
  bool other_folder_helps = false;
  // Not a failure but a list none of whose rows can be uploaded: a warning.
  bool warning = false;
};

// The box for a job's failure, or for its refusal of the file (a file that
// is no kind of list, a list with no row to upload): "The payee list cannot be read: the file does
// not exist.", the file's path on a line of its own, then what to do.
PlainFailure DescribeFailure(const kestrin::Failure& failure, const JobFiles& job);

// "Select a file first": which box is empty and how to fill it.
std::string SelectFileFirstText(JobKind kind);

// "File is ready." with `details` (what was done) beneath it; first, when the
// user had pressed Cancel too late, that the job could no longer stop.
std::string ReadyText(std::string_view details, bool cancelled_too_late);

// The question when the window is closed while a job runs.
std::string StillRunningQuestion(JobKind kind);

// The buttons of the question and of the box that offers another folder.
inline constexpr const char* kStopAndClose = "&Stop and close";
inline constexpr const char* kKeepRunning = "&Keep running";
inline constexpr const char* kChooseOtherFolder = "&Choose another folder\u2026";
