#pragma once

#include "cli/answer_writer.hpp"
#include "cli/command_request.hpp"
#include "cli/io_channels.hpp"

namespace quorvex::cli {

// Where `list` may show its progress line, and when.
struct ListProgress {
    OutputChannel& terminal;
    bool whileCounting;  // Standard error is a terminal.
    bool whileStreaming; // ...and standard output, which the primes scroll on, is not.
};

// Lists the primes between the two operands (either order, both included) in constant memory:
// primes are written as they are found. The sentence form needs the count before the list, so
// past a few thousand primes it counts the range first. `--count` writes only the count.
int runListCommand(const CommandRequest& request, AnswerWriter& answers,
                   const ListProgress& progress);

} // namespace quorvex::cli
