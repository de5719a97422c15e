#pragma once

#include "entry/number_entry.hpp"

#include <string_view>

namespace quorvex::cli {

// An entry of the command line: a number, or the reason it was refused. `aboveLimit` says a
// refused entry stood for a whole number above the highest one, which the error line names.
struct CommandEntry {
    EntryResult result;
    bool aboveLimit = false;
};

// A plain decimal entry follows the application's entry rules exactly. Anything else is read
// as an integer expression: decimal numbers, AeB for A times 10 to the B, + - * and ^ (or **)
// with parentheses, evaluated exactly; the result must lie from 0 to the highest number. A
// text that is neither is refused as not numeric.
CommandEntry parseCommandEntry(std::string_view text) noexcept;

} // namespace quorvex::cli
