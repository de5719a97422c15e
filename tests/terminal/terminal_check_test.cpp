/*
 * Tests the refusal of unsuitable terminals at two levels. A table of TERM values goes straight to
 * terminalRefusal, whose exact message is compared. Then runOnTerminal starts the built program on
 * a pseudo-terminal, and its whole output and exit status are checked.
 */
#include "terminal/terminal_check.hpp"
#include "test_environment.hpp"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvex {
namespace {

TEST(TerminalCheckTest, RefusesTerminalsThatCannotShowTheApplication) {
    struct Case {
        std::optional<std::string> term;
        // No value means the terminal is accepted.
        std::optional<std::string> refusal;
    };
    const std::string command =
        "; in scripts use a command, such as `quorvex check 91` (see `quorvex --help`)";
    const Case cases[] = {
        {"xterm-256color", std::nullopt},
        {"screen", std::nullopt},
        {std::nullopt, "quorvex: TERM is not set, so the terminal cannot be drawn on" + command},
        {"", "quorvex: TERM is not set, so the terminal cannot be drawn on" + command},
        {"dumb", "quorvex: the terminal \"dumb\" cannot show the application" + command},
        {"no-such-terminal",
         "quorvex: the terminal type \"no-such-terminal\" is unknown here" + command},
        {"x\x1b]2;owned\a",
         "quorvex: the terminal type \"x\\x1b]2;owned\\x07\" is unknown here" + command},
    };
    for (const Case& test : cases) {
        std::map<std::string, std::string> variables;
        // An unset TERM stays out of the map, unlike the empty one, yet both expect the same
        // message.
        if (test.term) {
            variables["TERM"] = *test.term;
        }
        EXPECT_EQ(terminalRefusal(environmentOf(variables), STDERR_FILENO), test.refusal)
            << test.term.value_or("(unset)");
    }
}

// What the program writes to a terminal of the given type, and its exit status.
std::pair<std::string, int> runOnTerminal(const char* term) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::setenv("TERM", term, 1);
        ::execl(QUORVEX_PROGRAM, QUORVEX_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string output;
    char buffer[512];
    ssize_t count = 0;
    // On Linux, read fails with EIO once the child's side is closed, so an error here is a normal
    // end.
    while ((count = ::read(terminal, buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed exec gives 127 and death by a signal gives -1, so neither passes for the expected
    // 1.
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(TerminalCheckTest, TheProgramRefusesWithOneLineAndNoEscapeSequences) {
    for (const char* term : {"dumb", "no-such-terminal"}) {
        const auto [output, status] = runOnTerminal(term);
        EXPECT_EQ(status, 1) << term;
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << term << ": " << output;
        EXPECT_EQ(output.rfind("quorvex: ", 0), 0U) << output;
        // The terminal turns a newline into "\r\n". The first one must also be the last two
        // characters: in 40 characters, at index 38.
        EXPECT_EQ(output.find("\r\n"), output.size() - 2) << "one line: " << output;
    }
}

} // namespace
} // namespace quorvex
