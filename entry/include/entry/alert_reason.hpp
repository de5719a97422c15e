#pragma once

#include <cstdint>
#include <string>

#include "engine/number.hpp"

namespace quorvex {

// Every failure the user can cause, by code. Any other code reads as unknownError.
enum class AlertReason : std::uint8_t {
    noFirstNumber = 0,
    noSecondNumber = 1,
    noNumber = 2,
    notNumeric = 3,
    overLimit = 4,
    notPositive = 5,
    noPreviousPrime = 6,
    sameNumberTwice = 7,
    unknownError = 9,
    emailFailed = 10,
    tooManyPrimes = 11,
};

struct AlertText {
    std::string title;
    std::string message;

    friend bool operator==(const AlertText&, const AlertText&) = default;
};

// The title and message of a reason; `value` is read by overLimit and tooManyPrimes only.
AlertText alertText(AlertReason reason, Number value);

} // namespace quorvex
