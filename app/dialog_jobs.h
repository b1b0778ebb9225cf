#pragma once

#include <functional>
#include <string>

#include "app/job_sink.h"
#include "common/message_sink.h"
#include "prepare/preparation_run.h"
#include "results/results_conversion.h"

// The main dialog's two jobs, given the browse control's strings and where to
// say what happened. They run on a worker thread and must not touch windows.
// The dialog runs whatever it is given, so tests can hand it jobs with
// failing file systems, or jobs that wait.
struct DialogJobs {
  std::function<void(const kestrin::PreparationInput&, JobSink&)> prepare;
  std::function<void(const kestrin::ConversionInput&, JobSink&)> convert;
};

// The preparation run and the results conversion on the real file system,
// reporting progress and, on success, what they did.
DialogJobs RealDialogJobs();

// The lines beneath "File is ready." after a run: in words, the rows ready
// to upload, into how many files they were split, and how many were removed
// or kept with warnings; then the command line's summary
// (kestrin::SummaryLines): the columns read when the header row named
// others than A and B, rows read, removed by each pass, kept with warnings
// and written, and every file's path.
std::string PreparationDetails(const kestrin::PreparationSummary& summary);
// The lines beneath "File is ready." after a conversion: lines converted, the
// match rate and the workbook's path.
std::string ConversionDetails(const kestrin::ConversionSummary& summary);
