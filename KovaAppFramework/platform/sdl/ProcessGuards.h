// What the process gets from whoever started it, made safe before the game
// opens anything: its standard streams, and the end it comes to when the
// system refuses it memory or a thread.
#pragma once

#include <string>

namespace Kova {

/// Opens /dev/null on each of descriptors 0-2 that is closed, so that no file
/// or connection the program opens later (the X connection) takes its number
/// and receives what is printed; and makes a write to a reader that went away
/// fail with EPIPE instead of ending the program. Called first thing in main.
void GuardStandardStreams();

/// Raises the process's limit on open files as far as its hard limit lets it
/// (when lower than the game needs); returns why the game cannot run when the
/// limit stays too low, empty when it can. With too few, some load later
/// fails and names the file it could not open instead of the limit.
[[nodiscard]] std::string OpenFileLimitProblem();

/// Makes a refused thread or allocation that nothing caught end the program
/// with a sentence on standard error and status 1 instead of an abort; any
/// other uncaught exception still aborts, as a fault in the program should.
void EndPlainlyWhenRefused();

} // namespace Kova
