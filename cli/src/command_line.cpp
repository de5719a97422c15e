/*
 * Carries one invocation from its arguments to its exit status. The arguments are parsed first;
 * either the parser's own texts are printed or the request goes to the command for its kind, and
 * the final flush of standard output then has the last word on the status. Output is buffered on
 * both streams, with standard error flushed at each line's end and standard output only when it is
 * a terminal.
 */
#include "cli/command_line.hpp"

#include "cli/answer_writer.hpp"
#include "cli/command_request.hpp"
#include "cli/entry_command.hpp"
#include "cli/interrupt.hpp"
#include "cli/list_command.hpp"
#include "cli/output_buffer.hpp"
#include "cli/random_command.hpp"

#include <csignal>
#include <cstring>
#include <exception>
#include <unistd.h>
#include <vector>

namespace quorvex::cli {

// Shells report a process killed by signal N as 128 + N, so exiting with this status looks the
// same as dying from SIGPIPE.
static_assert(kExitClosedPipe == 128 + SIGPIPE);

namespace {

int runRequest(const CommandRequest& request, const CommandStreams& streams, OutputBuffer& out,
               OutputBuffer& err) {
    AnswerWriter answers(request.format, out, err);
    switch (request.kind) {
    case CommandKind::list: {
        const bool errorIsTerminal = streams.error.isTerminal();
        const ListProgress progress{streams.error, errorIsTerminal,
                                    errorIsTerminal && !streams.output.isTerminal()};
        return runListCommand(request, answers, progress);
    }
    case CommandKind::random:
        return runRandomCommand(request, answers);
    default:
        return runEntryCommand(request, streams.input, answers, err);
    }
}

// A closed pipe ends the output quietly, but not as a success; any other write error is
// worth a word.
int finishOutput(int status, OutputBuffer& out, OutputBuffer& err) {
    // Output that is not a terminal may still sit in the buffer, so a write error can first show
    // up here. It then replaces the command's status, even a success.
    const WriteStatus written = out.flush();
    if (written == WriteStatus::closed) {
        return kExitClosedPipe;
    }
    if (written == WriteStatus::failed) {
        err.append("quorvex: cannot write standard output: ");
        err.append(std::strerror(out.channel().errorNumber()));
        err.endLine();
        return kExitEntryRefused;
    }
    return status;
}

} // namespace

int runCommandLine(std::span<const std::string> arguments, const CommandStreams& streams) {
    OutputBuffer out(streams.output, streams.output.isTerminal());
    OutputBuffer err(streams.error, true);
    // With no arguments at all there is nothing to run: show what there is.
    const std::vector<std::string> helpRequest{"--help"};
    const ParsedCommandLine parsed =
        parseCommandLine(arguments.empty() ? std::span<const std::string>(helpRequest) : arguments);
    if (!parsed.request) {
        out.append(parsed.standardOutput);
        err.append(parsed.standardError);
        // Text appended without endLine is not flushed line by line, so it is pushed out by hand.
        err.flush();
        return finishOutput(parsed.exitStatus, out, err);
    }
    try {
        const int status = runRequest(*parsed.request, streams, out, err);
        return finishOutput(status, out, err);
    } catch (const std::exception& failure) {
        // Answers finished before the exception are still delivered, ahead of the error line. The
        // result is ignored because the exit status already reports a failure.
        out.flush();
        err.append("quorvex: ");
        err.append(failure.what());
        err.endLine();
        return kExitEntryRefused;
    }
}

int runCommandLineProcess(int argc, char** argv) {
    // Installed before anything else so that Ctrl-C is covered from the start.
    installInterruptHandler();
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        arguments.emplace_back(argv[index]);
    }
    FdInputChannel input(STDIN_FILENO);
    FdOutputChannel output(STDOUT_FILENO);
    FdOutputChannel error(STDERR_FILENO);
    return runCommandLine(arguments, {input, output, error});
}

} // namespace quorvex::cli
