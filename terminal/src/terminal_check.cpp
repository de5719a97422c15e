#include "terminal/terminal_check.hpp"

#include "terminal/utf8.hpp"

#include <curses.h>
#include <term.h>

namespace quorvex {

namespace {

constexpr const char* kUseACommand =
    "; in scripts use a command, such as `quorvex check 91` (see `quorvex --help`)";

std::string refusal(const std::string& reason) {
    return "quorvex: " + reason + kUseACommand;
}

void appendEscape(std::string& out, unsigned value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(kDigits[(value >> 4U) & 0xFU]);
    out.push_back(kDigits[value & 0xFU]);
}

} // namespace

std::optional<std::string> terminalRefusal(const EnvironmentLookup& environment, int fd) {
    const std::string term = environment("TERM").value_or("");
    if (term.empty()) {
        return refusal("TERM is not set, so the terminal cannot be drawn on");
    }
    const std::string shown = "\"" + escapeControlCharacters(term) + "\"";
    int error = 0;
    if (setupterm(term.c_str(), fd, &error) != OK) {
        return refusal("the terminal type " + shown + " is unknown here");
    }
    // A terminal without cursor addressing cannot show a screen at a time.
    const char* const addressing = tigetstr("cup");
    const bool addressable = addressing != nullptr && addressing != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!addressable) {
        return refusal("the terminal " + shown + " cannot show the application");
    }
    return std::nullopt;
}

std::string escapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t consumed = 0;
        const char32_t codepoint = decodeUtf8At(text, consumed);
        const bool valid = codepoint != kReplacementCharacter || text.starts_with("\xEF\xBF\xBD");
        if (!valid || codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0)) {
            if (!valid || codepoint < 0x80) {
                appendEscape(out, static_cast<unsigned char>(text.front()));
                consumed = 1;
            } else {
                // A C1 control: its two bytes, each escaped.
                for (std::size_t i = 0; i < consumed; ++i) {
                    appendEscape(out, static_cast<unsigned char>(text[i]));
                }
            }
        } else if (codepoint == '\\') {
            out += "\\\\";
        } else {
            out.append(text.substr(0, consumed));
        }
        text.remove_prefix(consumed);
    }
    return out;
}

} // namespace quorvex
