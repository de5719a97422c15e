#pragma once

#include "cli/io_channels.hpp"

#include <span>
#include <string>

namespace quorvex::cli {

struct CommandStreams {
    InputChannel& input;
    OutputChannel& output;
    OutputChannel& error;
};

// The whole command line on the given streams: `arguments` excludes the program name.
// Returns the exit status: 0 success, 1 an entry was refused or output failed, 2 usage,
// 141 output cut off by a closed pipe.
int runCommandLine(std::span<const std::string> arguments, const CommandStreams& streams);

// The process entry: standard streams, Ctrl-C handling, then runCommandLine.
int runCommandLineProcess(int argc, char** argv);

} // namespace quorvex::cli
