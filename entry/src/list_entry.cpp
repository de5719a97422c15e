/*
 * Turns the two texts of a range entry into a number pair, or into the first failure found and the
 * field it concerns. Absence and emptiness are tested on the untrimmed texts, so blanks alone pass
 * here and fail later as notNumeric.
 */
#include "entry/list_entry.hpp"

#include "entry/number_entry.hpp"

namespace quorvex {

ListEntryResult parseListEntry(std::optional<std::string_view> firstText,
                               std::optional<std::string_view> secondText) noexcept {
    if (!firstText || !secondText) {
        return ListEntryFailure{AlertReason::unknownError, EntryField::none};
    }
    if (firstText->empty()) {
        return ListEntryFailure{AlertReason::noFirstNumber, EntryField::first};
    }
    if (secondText->empty()) {
        return ListEntryFailure{AlertReason::noSecondNumber, EntryField::second};
    }
    const std::optional<Number> first = convertEntryText(trimEntryText(*firstText));
    if (!first) {
        return ListEntryFailure{AlertReason::notNumeric, EntryField::first};
    }
    const std::optional<Number> second = convertEntryText(trimEntryText(*secondText));
    if (!second) {
        return ListEntryFailure{AlertReason::notNumeric, EntryField::second};
    }
    // Zero is tested once both texts convert: "0" with "abc" reports notNumeric for the second
    // field.
    if (*first == 0) {
        return ListEntryFailure{AlertReason::notPositive, EntryField::first};
    }
    if (*second == 0) {
        return ListEntryFailure{AlertReason::notPositive, EntryField::second};
    }
    // Values are compared, not texts, so "7" and "+07" count as the same number.
    if (*first == *second) {
        return ListEntryFailure{AlertReason::sameNumberTwice, EntryField::none};
    }
    return NumberPair{*first, *second};
}

} // namespace quorvex
