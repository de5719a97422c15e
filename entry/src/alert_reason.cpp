/*
 * Turns a failure code into the title and message shown to the user. The texts are fixed except
 * where a number is inserted through decimal(), and what `value` means depends on the reason: a
 * bound for overLimit, a count of primes for tooManyPrimes.
 */
#include "entry/alert_reason.hpp"

namespace quorvex {

namespace {

std::string decimal(Number value) {
    return std::to_string(value);
}

} // namespace

AlertText alertText(AlertReason reason, Number value) {
    // There is no default label, so a compiler can warn when a new enumerator has no case here.
    switch (reason) {
    case AlertReason::noFirstNumber:
        return {"Please enter your first number", "Then try again"};
    case AlertReason::noSecondNumber:
        return {"Please enter your second number", "Then try again"};
    case AlertReason::noNumber:
        return {"Please enter your number", "Then try again"};
    case AlertReason::notNumeric:
        return {
            "Please enter numbers only",
            "No decimals (such as 0.3)\n\nNo negatives (such as -2)\n\nHighest number allowed: " +
                decimal(kHighestNumber)};
    case AlertReason::overLimit:
        // A value of 1000 reads "There are no primes above 1000 which are lower than", followed by
        // kHighestNumber.
        return {"Please enter a lower number",
                "There are no primes above " + decimal(value) + " which are lower than " +
                    decimal(kHighestNumber) + " (your device's limit)"};
    case AlertReason::notPositive:
        return {"Please enter a positive number", "Please enter a number higher than 0"};
    case AlertReason::noPreviousPrime:
        return {"Please enter 2 or higher",
                "Since 1 is the first prime, there is no \"previous\" prime for it."};
    case AlertReason::sameNumberTwice:
        return {"Same number entered twice",
                "Please enter two different numbers. To check if a single number is prime, use "
                "Check"};
    case AlertReason::emailFailed:
        return {"Email Not Sent", "Your device could not send e-mail. Please check e-mail "
                                  "configuration and try again."};
    case AlertReason::tooManyPrimes:
        // Here the caller passes how many primes to report, not an entered number; "about" leaves
        // room for an estimate or upper bound.
        return {"Please enter a smaller range",
                "There are about " + decimal(value) +
                    " primes in this range, too many to list on this device"};
    // Breaking out shares the final return with unlisted codes, which a cast can produce because
    // the enum's underlying type is fixed.
    case AlertReason::unknownError:
        break;
    }
    // unknownError, and any code without its own entry (8, 12 and above).
    return {"Unknown error", "An unknown error occurred. Please try again."};
}

} // namespace quorvex
