#include "entry/terminal_text.hpp"

#include <array>

namespace quorvex {

namespace {

// The length of the valid UTF-8 character at the start of `text` that a terminal shows as
// text (C1 controls excluded), or 0.
std::size_t printableCharacterLength(std::string_view text) {
    const auto byte = [text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // The bounds of the second byte rule out overlong forms,
    unsigned char high = 0xBF; // surrogates and values above U+10FFFF.
    if (lead == 0xC2) {
        length = 2;
        low = 0xA0; // U+0080 to U+009F are the C1 controls.
    } else if (lead > 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t index = 2; index < length; ++index) {
        if (byte(index) < 0x80 || byte(index) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string escapeForTerminal(std::string_view text) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = text.front() == '\\' ? 0 : printableCharacterLength(text);
        if (length != 0) {
            shown.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte == '\\') {
            shown.append("\\\\");
        } else {
            const std::array<char, 4> escape{'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            shown.append(escape.data(), escape.size());
        }
        text.remove_prefix(1);
    }
    return shown;
}

} // namespace quorvex
