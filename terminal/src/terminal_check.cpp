/*
 * Looks up the terminal type named by TERM in terminfo and returns a full message for the user if
 * it cannot show screens, or nullopt if it can.
 */
#include "terminal/terminal_check.hpp"

#include "platform/terminal_text.hpp"

#include <curses.h>
#include <term.h>

namespace quorvex {

namespace {

constexpr const char* kUseACommand =
    "; in scripts use a command, such as `quorvex check 91` (see `quorvex --help`)";

std::string refusal(const std::string& reason) {
    return "quorvex: " + reason + kUseACommand;
}

} // namespace

std::optional<std::string> terminalRefusal(const EnvironmentLookup& environment, int fd) {
    const std::string term = environment("TERM").value_or("");
    if (term.empty()) {
        return refusal("TERM is not set, so the terminal cannot be drawn on");
    }
    // Escaped for the message only; the lookup needs the raw name.
    const std::string shown = "\"" + escapeForTerminal(term) + "\"";
    // Given a null error pointer, setupterm would print its own message and exit the process.
    int error = 0;
    if (setupterm(term.c_str(), fd, &error) != OK) {
        return refusal("the terminal type " + shown + " is unknown here");
    }
    // A terminal without cursor addressing cannot show a screen at a time.
    const char* const addressing = tigetstr("cup");
    // tigetstr returns null for an absent capability, -1 for a name that is no string capability.
    const bool addressable = addressing != nullptr && addressing != reinterpret_cast<char*>(-1);
    // Frees the entry that addressing points into, so the test comes first.
    del_curterm(cur_term);
    if (!addressable) {
        return refusal("the terminal " + shown + " cannot show the application");
    }
    return std::nullopt;
}

} // namespace quorvex
