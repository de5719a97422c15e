#pragma once

#include "engine/number.hpp"
#include "entry/alert_reason.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvex {

// The field of the List screen that gets the cursor with an entry alert.
enum class EntryField : std::uint8_t { none, first, second };

struct NumberPair {
    Number first;
    Number second;

    friend bool operator==(const NumberPair&, const NumberPair&) = default;
};

struct ListEntryFailure {
    AlertReason reason;
    EntryField focus;

    friend bool operator==(const ListEntryFailure&, const ListEntryFailure&) = default;
};

// Either both numbers as entered, or the first reason the pair was refused.
class ListEntryResult {
public:
    constexpr ListEntryResult(NumberPair pair) noexcept : pair_(pair), ok_(true) {}
    constexpr ListEntryResult(ListEntryFailure failure) noexcept : failure_(failure), ok_(false) {}

    constexpr bool ok() const noexcept { return ok_; }
    // Meaningful only when ok().
    constexpr NumberPair pair() const noexcept { return pair_; }
    // Meaningful only when !ok().
    constexpr ListEntryFailure failure() const noexcept { return failure_; }

    friend constexpr bool operator==(const ListEntryResult&, const ListEntryResult&) = default;

private:
    NumberPair pair_{0, 0};
    ListEntryFailure failure_{AlertReason::unknownError, EntryField::none};
    bool ok_;
};

// The List screen's two fields, checked in a fixed order: both present, first non-empty,
// second non-empty, both convert, neither 0, not equal. The first failure decides.
ListEntryResult parseListEntry(std::optional<std::string_view> firstText,
                               std::optional<std::string_view> secondText) noexcept;

// Both ends of a range, lower <= upper.
struct PrimeRange {
    Number lower;
    Number upper;

    friend bool operator==(const PrimeRange&, const PrimeRange&) = default;
};

// The pair as a range: swapped when the second number is the smaller.
constexpr PrimeRange orderRange(NumberPair pair) noexcept {
    if (pair.second < pair.first) {
        return {pair.second, pair.first};
    }
    return {pair.first, pair.second};
}

} // namespace quorvex
