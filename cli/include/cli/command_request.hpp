#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvex::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitEntryRefused = 1; // An entry got an alert, or output failed.
inline constexpr int kExitUsage = 2;
// Output cut off by a closed pipe while SIGPIPE is ignored: the status a shell shows for a
// process that the signal ended, so that the cut is never mistaken for success.
inline constexpr int kExitClosedPipe = 128 + 13;

enum class CommandKind { check, factorize, next, previous, list, random };

enum class OutputFormat {
    sentence, // The share sentence of each result.
    json,     // One JSON object per input (JSON Lines).
    plain,    // Bare results for shell pipelines.
};

struct CommandRequest {
    CommandKind kind = CommandKind::check;
    OutputFormat format = OutputFormat::sentence;
    bool countOnly = false; // list --count
    unsigned threads = 0;   // list --threads; 0 uses every core
    // random: the digit count asked for; no value draws one for each prime.
    std::optional<int> digitCount;
    // random: how many primes to make.
    std::uint64_t count = 1;
    // Entries as typed: the numbers, the two ends of a list, or the digit count of random.
    std::vector<std::string> operands;
};

// What the arguments ask for: a command to run, or a text to print with its exit status
// (help and version on standard output, a usage error on standard error).
struct ParsedCommandLine {
    std::optional<CommandRequest> request;
    std::string standardOutput;
    std::string standardError;
    int exitStatus = kExitSuccess;
};

// `arguments` excludes the program name. Everything after the first "--" is an operand, so
// an entry such as "-0" always reaches the number parser.
ParsedCommandLine parseCommandLine(std::span<const std::string> arguments);

} // namespace quorvex::cli
