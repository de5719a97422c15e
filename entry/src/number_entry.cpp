#include "entry/number_entry.hpp"

namespace quorvex {

namespace {

// Whether three bytes are the UTF-8 form of a three-byte space separator: U+1680,
// U+2000 to U+200A, U+202F, U+205F or U+3000.
constexpr bool isWideSpace(unsigned char lead, unsigned char second, unsigned char third) noexcept {
    switch (lead) {
    case 0xE1:
        return second == 0x9A && third == 0x80;
    case 0xE2:
        return (second == 0x80 && ((third >= 0x80 && third <= 0x8A) || third == 0xAF)) ||
               (second == 0x81 && third == 0x9F);
    case 0xE3:
        return second == 0x80 && third == 0x80;
    default:
        return false;
    }
}

// The byte length of the trimmed character (tab, or Unicode category Zs) that `text` starts
// with, or 0. Exact byte forms are enough: a lead byte never occurs inside another
// character, so a match at either end is always a whole character of valid text.
std::size_t leadingTrimLength(std::string_view text) noexcept {
    const auto byte = [text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    if (text.empty()) {
        return 0;
    }
    if (byte(0) == ' ' || byte(0) == '\t') {
        return 1;
    }
    if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) == 0xA0) {
        return 2;
    }
    return text.size() >= 3 && isWideSpace(byte(0), byte(1), byte(2)) ? 3 : 0;
}

// The same for the character that `text` ends with.
std::size_t trailingTrimLength(std::string_view text) noexcept {
    const std::size_t size = text.size();
    const auto fromEnd = [text, size](std::size_t back) {
        return static_cast<unsigned char>(text[size - back]);
    };
    if (size == 0) {
        return 0;
    }
    if (fromEnd(1) == ' ' || fromEnd(1) == '\t') {
        return 1;
    }
    if (size >= 2 && fromEnd(2) == 0xC2 && fromEnd(1) == 0xA0) {
        return 2;
    }
    return size >= 3 && isWideSpace(fromEnd(3), fromEnd(2), fromEnd(1)) ? 3 : 0;
}

bool isDigit(char character) noexcept {
    return character >= '0' && character <= '9';
}

} // namespace

std::string_view trimEntryText(std::string_view text) noexcept {
    for (std::size_t length = leadingTrimLength(text); length != 0;
         length = leadingTrimLength(text)) {
        text.remove_prefix(length);
    }
    for (std::size_t length = trailingTrimLength(text); length != 0;
         length = trailingTrimLength(text)) {
        text.remove_suffix(length);
    }
    return text;
}

std::optional<Number> convertEntryText(std::string_view trimmed) noexcept {
    const bool negative = trimmed.starts_with('-');
    if (negative || trimmed.starts_with('+')) {
        trimmed.remove_prefix(1);
    }
    if (trimmed.empty()) {
        return std::nullopt;
    }
    Number value = 0;
    for (const char character : trimmed) {
        if (!isDigit(character)) {
            return std::nullopt;
        }
        const auto digit = static_cast<Number>(character - '0');
        if (value > kHighestNumber / 10 ||
            (value == kHighestNumber / 10 && digit > kHighestNumber % 10)) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    // A minus sign is only allowed in front of zero.
    if (negative && value != 0) {
        return std::nullopt;
    }
    return value;
}

EntryResult parseNumberEntry(std::optional<std::string_view> text) noexcept {
    if (!text) {
        return AlertReason::unknownError;
    }
    if (text->empty()) {
        return AlertReason::noNumber;
    }
    const std::optional<Number> number = convertEntryText(trimEntryText(*text));
    if (!number) {
        return AlertReason::notNumeric;
    }
    return *number;
}

std::optional<AlertReason> validateEntryNumber(EntryScreen screen, Number number) noexcept {
    switch (screen) {
    case EntryScreen::check:
    case EntryScreen::factorize:
    case EntryScreen::next:
        if (number == 0) {
            return AlertReason::notPositive;
        }
        return std::nullopt;
    case EntryScreen::previous:
        if (number < 2) {
            return AlertReason::noPreviousPrime;
        }
        return std::nullopt;
    }
    return AlertReason::unknownError;
}

} // namespace quorvex
