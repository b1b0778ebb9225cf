/*
 * Files what it is told into lists; a failure goes in twice, as its sentence and as the Failure
 * itself.
 */
#include "support/recording_sink.h"

namespace kestrin::testing {

void RecordingSink::Message(std::string_view text) { messages.emplace_back(text); }
void RecordingSink::Error(const Failure& failure) {
  errors.push_back(Sentence(failure));
  failures.push_back(failure);
}
void RecordingSink::Refusal(const Failure& refusal) {
  messages.push_back(Sentence(refusal));
  failures.push_back(refusal);
}
void RecordingSink::Warning(std::string_view text) { warnings.emplace_back(text); }

}  // namespace kestrin::testing
