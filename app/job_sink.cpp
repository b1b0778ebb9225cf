/*
 * Keeps a running job's progress under one mutex and hands out copies of it. The row count and the
 * flags are atomics read outside that mutex, so they may be slightly older than the share read
 * beside them.
 */
#include "app/job_sink.h"

void JobSink::InputRead(std::uint64_t done, std::uint64_t total) {
  const std::lock_guard lock(m_progress);
  m_read = done;
  m_total = total;
}

void JobSink::Writing(std::string_view what) {
  const std::lock_guard lock(m_progress);
  m_writing = what;
}

JobState JobSink::State() const {
  JobState state;
  state.rows = Rows();
  state.cancelling = m_cancel.load(std::memory_order_relaxed);
  state.finishing = m_finishing.load(std::memory_order_relaxed);
  const std::lock_guard lock(m_progress);
  state.read = m_read;
  state.total = m_total;
  state.writing = m_writing;
  return state;
}

std::variant<kestrin::Password, kestrin::Failure> JobSink::Ask(const std::string& path,
                                                               bool wrong_before) {
  // Passwords() gives out this sink only when m_passwords is set, so callers come through it.
  if (CancelRequested()) return kestrin::Cancellation();
  return m_passwords->Ask(path, wrong_before);
}
