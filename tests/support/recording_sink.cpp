/*
 * Copies each text into the list for its kind, so the caller's view need not outlive the call.
 */
#include "support/recording_sink.h"

namespace kestrin::testing {

void RecordingSink::Message(std::string_view text) { messages.emplace_back(text); }
void RecordingSink::Error(std::string_view text) { errors.emplace_back(text); }
void RecordingSink::Warning(std::string_view text) { warnings.emplace_back(text); }

}  // namespace kestrin::testing
