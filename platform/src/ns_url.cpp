/*
 * Accepts a text as a URL only if it has a well-formed scheme, a colon and a non-empty rest of
 * permitted characters; scheme then reads back the part before that colon.
 */
#include "platform/ns_url.hpp"

#include <cctype>
#include <string_view>

namespace quorvex {

namespace {

bool isSchemeStart(char c) {
    // The cast matters: the cctype functions are undefined for negative values, which a plain char
    // may hold.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

bool isURLCharacter(char c) {
    constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           kAllowed.find(c) != std::string_view::npos;
}

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool hasValidRest(std::string_view rest) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            // Both digits must lie inside the text: "%4" is refused, while "%41" passes and the
            // index moves on to its last digit.
            if (i + 2 >= rest.size()) {
                return false;
            }
            if (!isHexDigit(rest[i + 1]) || !isHexDigit(rest[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!isURLCharacter(rest[i])) {
            return false;
        }
    }
    // An empty rest is refused too, as in "mailto:".
    return !rest.empty();
}

} // namespace

std::optional<NSURL> NSURL::URLWithString(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !isSchemeStart(text[0])) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        if (!isSchemeCharacter(text[i])) {
            return std::nullopt;
        }
    }
    if (!hasValidRest(std::string_view(text).substr(colon + 1))) {
        return std::nullopt;
    }
    return NSURL(text);
}

std::string NSURL::scheme() const {
    // URLWithString has made sure of the colon before it builds a URL.
    return text_.substr(0, text_.find(':'));
}

} // namespace quorvex
