#pragma once
// Debugging trace files and the system log. Trace text goes to "trace1.txt"
// and "trace2.txt" in the user-data folder, switching to the other file (and
// overwriting it) each time one passes 100000 characters.

#include <string>

namespace Kova {

// Writes the text and a newline to the trace file, opening it when needed.
void TraceText(const std::string& text);
// Writes formatted text (no newline added) to the trace file.
void TracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Closes the trace file; the next trace reopens (and overwrites) the same file.
void TraceClose();
// Writes formatted text as one line to the system log: through the writer
// the platform installs, or to standard error before there is one.
void LogText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Takes the text of one log line, its newline included.
using SystemLogWriter = void (*)(const char* text);
// Installs the writer LogText hands its lines to (null: standard error).
void SetSystemLogWriter(SystemLogWriter writer);

} // namespace Kova
