#pragma once

#include <functional>
#include <string>

#include "app/job_sink.h"
#include "common/message_sink.h"
#include "prepare/preparation_run.h"
#include "results/results_conversion.h"

// What Convert is given: the results box's strings, and the payee list box's
// (its path empty when it names none), the list the results are joined to.
struct ConvertRequest : kestrin::ConversionInput {
  kestrin::PreparationInput list;
};

// The main dialog's two jobs, given the browse controls' strings and where to
// say what happened. They run on a worker thread and must not touch windows.
// The dialog runs whatever it is given, so tests can hand it jobs with
// failing file systems, or jobs that wait.
struct DialogJobs {
  std::function<void(const kestrin::PreparationInput&, JobSink&)> prepare;
  std::function<void(const ConvertRequest&, JobSink&)> convert;
};

// The preparation run and the results conversion on the real file system,
// reporting progress and, on success, what they did.
DialogJobs RealDialogJobs();

// The lines beneath "File is ready." after a run: in words, the rows ready
// to upload, into how many files they were split, and how many were removed
// or kept with warnings; then the command line's summary
// (kestrin::SummaryLines) as the window tells numbers ("1,000,000"): the
// columns read when the header row named others than A and B, rows read,
// removed by each pass, kept with warnings and written, the report's path and
// each upload file's, or, for more than three, their number, folder and first
// and last names.
std::string PreparationDetails(const kestrin::PreparationSummary& summary);
// The lines beneath "File is ready." after a conversion: in words, the lines
// converted, the match rate and, joined to a list, what of it needs
// following up; then the command line's summary (kestrin::SummaryLines):
// the lines of each code, the list's counts and the workbook's path.
std::string ConversionDetails(const kestrin::ConversionSummary& summary);
