#include "app/background_job.h"

#include <wx/event.h>

#include <exception>
#include <string>

BackgroundJob::~BackgroundJob() { Join(); }

void BackgroundJob::Start(wxEvtHandler& owner, std::function<void(JobSink&)> work,
                          std::function<void()> ended) {
  Join();
  m_sink = std::make_unique<JobSink>();
  JobSink* sink = m_sink.get();
  m_thread = std::thread([&owner, sink, work = std::move(work), ended = std::move(ended)] {
    // A job that throws (out of memory) must still end as a message, or the
    // window would stay busy for ever.
    try {
      work(*sink);
    } catch (const std::exception& exception) {
      sink->Error({.reason = std::string("the job stopped: ") + exception.what()});
    } catch (...) {
      sink->Error({.reason = "the job stopped for an unknown reason"});
    }
    // Queueing an event is safe from any thread.
    owner.CallAfter(ended);
  });
}

void BackgroundJob::Join() {
  if (m_thread.joinable()) m_thread.join();
}
