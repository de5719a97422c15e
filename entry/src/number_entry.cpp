#include "entry/number_entry.hpp"

#include <array>

namespace quorvex {

namespace {

// The UTF-8 forms of U+0009 and of every character of Unicode category Zs. Matching the
// exact byte forms is enough: a lead byte never occurs inside another character, so a match
// at either end is always a whole character of valid text.
constexpr std::array<std::string_view, 18> kTrimmedCharacters = {
    "\t",           " ",
    "\xC2\xA0",     "\xE1\x9A\x80",
    "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83",
    "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87",
    "\xE2\x80\x88", "\xE2\x80\x89",
    "\xE2\x80\x8A", "\xE2\x80\xAF",
    "\xE2\x81\x9F", "\xE3\x80\x80",
};

std::size_t leadingTrimLength(std::string_view text) noexcept {
    for (const std::string_view character : kTrimmedCharacters) {
        if (text.starts_with(character)) {
            return character.size();
        }
    }
    return 0;
}

std::size_t trailingTrimLength(std::string_view text) noexcept {
    for (const std::string_view character : kTrimmedCharacters) {
        if (text.ends_with(character)) {
            return character.size();
        }
    }
    return 0;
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
        if (value > (kHighestNumber - digit) / 10) {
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
