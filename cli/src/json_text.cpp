#include "cli/json_text.hpp"

#include <array>

namespace quorvex::cli {

namespace {

void appendEscaped(OutputBuffer& out, unsigned char character) {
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
        '\\', 'u', '0', '0', kHex[character >> 4], kHex[character & 0xF]};
    out.append(std::string_view(escape.data(), escape.size()));
}

bool needsEscape(unsigned char character) {
    return character < 0x20 || character == '"' || character == '\\';
}

} // namespace

void appendJsonString(OutputBuffer& out, std::string_view text) {
    out.append('"');
    std::size_t plainStart = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto character = static_cast<unsigned char>(text[index]);
        if (needsEscape(character)) {
            out.append(text.substr(plainStart, index - plainStart));
            appendEscaped(out, character);
            plainStart = index + 1;
        }
    }
    out.append(text.substr(plainStart));
    out.append('"');
}

void appendJsonKey(OutputBuffer& out, std::string_view key) {
    appendJsonString(out, key);
    out.append(':');
}

} // namespace quorvex::cli
