/*
 * Reads and writes single UTF-8 code points, leaving the encoding rules to utf8proc. The decoder
 * answers bad input with a replacement character and still moves on, so a caller can walk through
 * arbitrary bytes to the end.
 */
#include "terminal/utf8.hpp"

#include <array>
#include <utf8proc.h>

namespace quorvex {

std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80U) {
        return 1;
    }
    // 0xC0 and 0xC1 could only begin overlong forms and 0x80 to 0xBF are continuation bytes, so
    // they all end up at 0 below.
    if (lead >= 0xC2U && lead <= 0xDFU) {
        return 2;
    }
    if (lead >= 0xE0U && lead <= 0xEFU) {
        return 3;
    }
    if (lead >= 0xF0U && lead <= 0xF4U) {
        return 4;
    }
    return 0;
}

char32_t decodeUtf8At(std::string_view text, std::size_t& consumed) {
    utf8proc_int32_t codepoint = 0;
    // Overlong forms, surrogates and values above U+10FFFF fail like any bad byte.
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                         static_cast<utf8proc_ssize_t>(text.size()), &codepoint);
    if (length <= 0) {
        // Skipping a single byte lets decoding resume at the next one: 0xFF followed by "a" gives
        // the replacement character, then "a". Only empty text consumes 0.
        consumed = text.empty() ? 0 : 1;
        return kReplacementCharacter;
    }
    consumed = static_cast<std::size_t>(length);
    return static_cast<char32_t>(codepoint);
}

void appendUtf8(std::string& out, char32_t codepoint) {
    std::array<utf8proc_uint8_t, 4> bytes{};
    const utf8proc_ssize_t length =
        utf8proc_encode_char(static_cast<utf8proc_int32_t>(codepoint), bytes.data());
    // The length is at most 4, and it is 0 for a value beyond U+10FFFF, in which case nothing is
    // appended.
    out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(length));
}

} // namespace quorvex
