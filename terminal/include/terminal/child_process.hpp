#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// Starting the helper programs the services rely on (clipboard tools, xdg-open, xdg-email).
// Each is started from an argument vector, never through a shell, with the signal
// dispositions and mask a fresh program expects.
namespace child_process {

// The full path of an executable found on the given PATH value, or nothing.
std::optional<std::string> findExecutable(std::string_view name, std::string_view pathVariable);

// How a helper that was waited for ended: its exit status (nothing when it could not start or
// was killed), and whether it was killed before it ended (its time ran out, or a stop came).
struct HelperEnding {
    std::optional<int> status;
    bool timedOut = false;
};

// Runs argv (argv[0] a path) with input on its standard input and its output on /dev/null,
// in a process group of its own, and waits for it, at most `bound` in all and only until
// `stop` is requested: a helper that has not taken its input and ended by then is killed
// with its whole group (the programs it started).
HelperEnding runWithInput(const std::vector<std::string>& argv, std::string_view input,
                          std::chrono::milliseconds bound, std::stop_token stop = {});

// What a helper run for its output wrote, up to `limit` bytes, and how it ended.
struct HelperOutput {
    HelperEnding ending;
    std::string output;
};

// Runs argv with its input and errors on /dev/null and collects its standard output, at most
// `bound` in all and only until `stop` is requested: a helper that has not ended by then is
// killed with its group, as by runWithInput.
HelperOutput runForOutput(const std::vector<std::string>& argv, std::size_t limit,
                          std::chrono::milliseconds bound, std::stop_token stop = {});

// Starts argv in a session of its own with all three streams on /dev/null, and returns
// without waiting: a browser started this way may run for hours. The program is adopted by
// init, so nothing of ours waits for it. False when it could not be started.
bool startDetached(const std::vector<std::string>& argv);

// Starts argv as startDetached does and watches it for at most `bound`, or until `stop` is
// requested: its status when it ended by then, else timedOut, and it goes on running on its
// own.
HelperEnding startWatchingBriefly(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds bound, std::stop_token stop = {});

// Runs argv on the process's own terminal (its input and output) and waits: for helpers that
// may talk to the user. Their complaints (standard error) go to /dev/null: they never reach
// the screen, and how the helper ended says what went wrong.
std::optional<int> runInTerminal(const std::vector<std::string>& argv);

} // namespace child_process

} // namespace quorvex
