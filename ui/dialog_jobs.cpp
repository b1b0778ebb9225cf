/*
 * Binds the dialog's two jobs to the real runs, passing input and message sink straight through.
 */
#include "ui/dialog_jobs.h"

DialogJobs RealDialogJobs() {
  return {
      [](const kestrin::PreparationInput& input, kestrin::MessageSink& messages) {
        kestrin::RunPreparation(input, messages);
      },
      [](const kestrin::ConversionInput& input, kestrin::MessageSink& messages) {
        kestrin::RunConversion(input, messages);
      },
  };
}
