#pragma once

#include <functional>

#include "common/message_sink.h"
#include "prepare/preparation_run.h"
#include "results/results_conversion.h"

// The main dialog's two jobs, given the browse control's strings and where to
// say what happened. The dialog runs whatever it is given, so tests can hand
// it jobs with failing file systems.
struct DialogJobs {
  std::function<void(const kestrin::PreparationInput&, kestrin::MessageSink&)> prepare;
  std::function<void(const kestrin::ConversionInput&, kestrin::MessageSink&)> convert;
};

// The preparation run and the results conversion on the real file system.
DialogJobs RealDialogJobs();
