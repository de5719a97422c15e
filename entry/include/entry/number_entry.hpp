#pragma once

#include "engine/number.hpp"
#include "entry/alert_reason.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvex {

// Either the number an entry stands for, or the one reason it was refused.
class EntryResult {
public:
    constexpr EntryResult(Number number) noexcept : number_(number), ok_(true) {}
    constexpr EntryResult(AlertReason reason) noexcept : reason_(reason), ok_(false) {}

    constexpr bool ok() const noexcept { return ok_; }
    // Meaningful only when ok().
    constexpr Number number() const noexcept { return number_; }
    // Meaningful only when !ok().
    constexpr AlertReason reason() const noexcept { return reason_; }

    friend constexpr bool operator==(const EntryResult&, const EntryResult&) = default;

private:
    Number number_ = 0;
    AlertReason reason_ = AlertReason::unknownError;
    bool ok_;
};

// The single-field screens; each has its own range rule.
enum class EntryScreen : std::uint8_t { check, factorize, next, previous };

// Drops Unicode space separators (category Zs) and tabs from both ends; line breaks stay.
// Bytes that are not valid UTF-8 are never trimmed, so they later fail the conversion.
std::string_view trimEntryText(std::string_view text) noexcept;

// Decimal digits with an optional sign; "-" converts only when every digit is 0. No value
// on overflow, on an empty text or on any other character.
std::optional<Number> convertEntryText(std::string_view trimmed) noexcept;

// UTF-8 field text to a number; an absent text (no value) is unknownError.
EntryResult parseNumberEntry(std::optional<std::string_view> text) noexcept;

// The screen's range rule for a parsed number; no value when the number is accepted.
std::optional<AlertReason> validateEntryNumber(EntryScreen screen, Number number) noexcept;

} // namespace quorvex
