#include "entry/number_entry.hpp"

#include <utf8proc.h>

namespace quorvex {

namespace {

// Tabs and Unicode space separators (category Zs, from U+0020 and U+00A0 to U+3000).
bool isTrimmed(utf8proc_int32_t character) noexcept {
    return character == '\t' || utf8proc_category(character) == UTF8PROC_CATEGORY_ZS;
}

// The byte length of the trimmed character at `start` in `text`, when it is valid UTF-8; else 0.
std::size_t trimLengthAt(std::string_view text, std::size_t start) noexcept {
    utf8proc_int32_t character = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + start),
                         static_cast<utf8proc_ssize_t>(text.size() - start), &character);
    return length > 0 && isTrimmed(character) ? static_cast<std::size_t>(length) : 0;
}

// The same for the character that `text` ends with, which starts at the last byte that is not
// a continuation byte, at most four bytes from the end.
std::size_t trailingTrimLength(std::string_view text) noexcept {
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < 4) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) {
            break;
        }
    }
    const std::size_t length = trimLengthAt(text, start);
    return length == text.size() - start ? length : 0;
}

bool isDigit(char character) noexcept {
    return character >= '0' && character <= '9';
}

} // namespace

std::string_view trimEntryText(std::string_view text) noexcept {
    for (std::size_t length = trimLengthAt(text, 0); length != 0; length = trimLengthAt(text, 0)) {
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
