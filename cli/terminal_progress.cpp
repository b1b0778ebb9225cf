#include "cli/terminal_progress.h"

namespace kestrin {

TerminalProgress::TerminalProgress(std::string what, std::string unit, std::FILE* out)
    : m_what(std::move(what)), m_unit(std::move(unit)), m_out(out) {}

TerminalProgress::~TerminalProgress() { Finish(); }

void TerminalProgress::RowsDone(std::size_t rows) {
  // Carriage return, then erase to the end of the line: the count only grows,
  // but the wording must not leave a tail of an earlier, longer line.
  std::fprintf(m_out, "\r%s: %s %s\x1b[K", m_what.c_str(), GroupedCount(rows).c_str(),
               m_unit.c_str());
  std::fflush(m_out);
  m_shown = true;
}

void TerminalProgress::Finish() {
  if (!m_shown) return;
  std::fputs("\r\x1b[K", m_out);
  std::fflush(m_out);
  m_shown = false;
}

}  // namespace kestrin
