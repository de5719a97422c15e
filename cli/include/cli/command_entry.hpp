#pragma once

#include "entry/number_entry.hpp"

#include <cstdint>
#include <string_view>

namespace quorvex::cli {

// Why a refused entry was too large, which its error line names.
enum class Oversize : std::uint8_t {
    none,
    aboveHighest,          // It stood for a whole number above the highest one.
    beyondExpressionDigits // A number or step of the expression had more than kMaxExpressionDigits.
};

// An entry of the command line: a number, or the reason it was refused.
struct CommandEntry {
    EntryResult result;
    Oversize oversize = Oversize::none;
};

// A plain decimal entry follows the application's entry rules exactly. Anything else is read
// as an integer expression: decimal numbers, AeB for A times 10 to the B, + - * and ^ (or **)
// with parentheses, evaluated exactly as long as every number and step has at most
// kMaxExpressionDigits digits; the result must lie from 0 to the highest number. A text that
// is neither is refused as not numeric.
CommandEntry parseCommandEntry(std::string_view text) noexcept;

} // namespace quorvex::cli
