#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "app/job_sink.h"

class wxEvtHandler;

// One job at a time on a worker thread, so the window keeps answering while
// it runs. The job writes only to its sink; the interface reads the sink's
// messages once the job has ended.
class BackgroundJob {
 public:
  BackgroundJob() = default;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;
  // Waits for a job still running: its output files are written whole or
  // not at all, never cut off half-way.
  ~BackgroundJob();

  // Runs `work` with a fresh sink on its own thread; when it returns (or
  // throws), `ended` runs on the interface thread through `owner`'s queue.
  void Start(wxEvtHandler& owner, std::function<void(JobSink&)> work, std::function<void()> ended);
  // Whether a job was started and not yet joined.
  bool Running() const { return m_thread.joinable(); }
  // Waits for the thread to finish.
  void Join();
  // Asks the running job to stop at its next step.
  void RequestCancel() { m_sink->RequestCancel(); }
  // The last job's sink (its state may be read while it runs).
  const JobSink& Sink() const { return *m_sink; }

 private:
  std::unique_ptr<JobSink> m_sink = std::make_unique<JobSink>();
  std::thread m_thread;
};
