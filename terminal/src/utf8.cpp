#include "terminal/utf8.hpp"

namespace quorvex {

std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80U) {
        return 1;
    }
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

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// Overlong forms, surrogates and values above U+10FFFF are rejected like any bad byte.
bool isValidScalar(char32_t codepoint, std::size_t length) {
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codepoint < kMinimum[length] || codepoint > 0x10FFFF) {
        return false;
    }
    return codepoint < 0xD800 || codepoint > 0xDFFF;
}

} // namespace

char32_t decodeUtf8At(std::string_view text, std::size_t& consumed) {
    consumed = text.empty() ? 0 : 1;
    if (text.empty()) {
        return kReplacementCharacter;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8SequenceLength(lead);
    if (length == 1) {
        return lead;
    }
    if (length == 0 || text.size() < length) {
        return kReplacementCharacter;
    }
    constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t codepoint = lead & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) {
            return kReplacementCharacter;
        }
        codepoint = (codepoint << 6U) | (byte & 0x3FU);
    }
    if (!isValidScalar(codepoint, length)) {
        return kReplacementCharacter;
    }
    consumed = length;
    return codepoint;
}

void appendUtf8(std::string& out, char32_t codepoint) {
    const auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (codepoint < 0x80) {
        put(codepoint);
    } else if (codepoint < 0x800) {
        put(0xC0U | (codepoint >> 6U));
        put(0x80U | (codepoint & 0x3FU));
    } else if (codepoint < 0x10000) {
        put(0xE0U | (codepoint >> 12U));
        put(0x80U | ((codepoint >> 6U) & 0x3FU));
        put(0x80U | (codepoint & 0x3FU));
    } else {
        put(0xF0U | (codepoint >> 18U));
        put(0x80U | ((codepoint >> 12U) & 0x3FU));
        put(0x80U | ((codepoint >> 6U) & 0x3FU));
        put(0x80U | (codepoint & 0x3FU));
    }
}

} // namespace quorvex
