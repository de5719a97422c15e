#include "platform/terminal_text.hpp"

#include <array>
#include <utf8proc.h>

namespace quorvex {

namespace {

// The length of the valid UTF-8 character at the start of `text` that a terminal shows as
// text (no C0, DEL or C1 control), or 0.
std::size_t printableCharacterLength(std::string_view text) {
    utf8proc_int32_t character = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                         static_cast<utf8proc_ssize_t>(text.size()), &character);
    const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
    return length > 0 && !control ? static_cast<std::size_t>(length) : 0;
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
