#pragma once

namespace kestrin {

// Keeps the process's memory, which holds payee lists (SSNs, names) and
// passwords, out of crash dumps: on Linux no core file and no other process of
// the user reading its memory (not dumpable, no core size); on Windows no
// error report with a dump of memory (Windows Error Reporting is not called,
// and a crash ends the process at once with its code). Call it first thing in
// a program.
void TurnOffCrashDumps();

}  // namespace kestrin
