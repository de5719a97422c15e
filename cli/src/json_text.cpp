/*
 * Writes text as a JSON string that stays valid whatever bytes it holds. appendJsonString decodes
 * one character at a time with utf8proc, copies runs that need no change in one piece, and puts an
 * escape or the replacement character in place of the rest.
 */
#include "cli/json_text.hpp"

#include <array>
#include <utf8proc.h>

namespace quorvex::cli {

namespace {

// A byte that is not part of valid UTF-8 stands as the replacement character.
constexpr std::string_view kReplacement = "\\ufffd";

void appendEscaped(OutputBuffer& out, utf8proc_int32_t character) {
    switch (character) {
    case '"':
        out.append("\\\"");
        return;
    case '\\':
        out.append("\\\\");
        return;
    case '\n':
        out.append("\\n");
        return;
    case '\r':
        out.append("\\r");
        return;
    case '\t':
        out.append("\\t");
        return;
    case '\b':
        out.append("\\b");
        return;
    case '\f':
        out.append("\\f");
        return;
    default:
        break;
    }
    constexpr std::string_view kHex = "0123456789abcdef";
    const std::array<char, 6> escape{
        '\\', 'u', '0', '0', kHex[(character >> 4) & 0xF], kHex[character & 0xF]};
    out.append(std::string_view(escape.data(), escape.size()));
}

// Controls of every kind (C0, DEL and C1) are escaped, so the output never drives a terminal.
bool needsEscape(utf8proc_int32_t character) {
    return character < 0x20 || character == '"' || character == '\\' ||
           (character >= 0x7F && character < 0xA0);
}

} // namespace

void appendJsonString(OutputBuffer& out, std::string_view text) {
    out.append('"');
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    std::size_t plainStart = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        utf8proc_int32_t character = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(
            bytes + index, static_cast<utf8proc_ssize_t>(text.size() - index), &character);
        if (length > 0 && !needsEscape(character)) {
            index += static_cast<std::size_t>(length);
            continue;
        }
        // The bytes from plainStart to index are still unwritten and must go out before the escape
        // to keep the order.
        out.append(text.substr(plainStart, index - plainStart));
        if (length > 0) {
            appendEscaped(out, character);
        } else {
            out.append(kReplacement);
        }
        // A bad byte is skipped alone, so that a valid character right after it still gets
        // decoded; the length is not positive there and cannot serve as the step.
        index += length > 0 ? static_cast<std::size_t>(length) : 1;
        plainStart = index;
    }
    out.append(text.substr(plainStart));
    out.append('"');
}

void appendJsonKey(OutputBuffer& out, std::string_view key) {
    appendJsonString(out, key);
    out.append(':');
}

} // namespace quorvex::cli
