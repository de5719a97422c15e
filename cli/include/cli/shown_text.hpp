#pragma once

#include <string>
#include <string_view>

namespace quorvex::cli {

// An entry as an error line quotes it: escaped, cut after kShownEntryBytes with "...", and
// marked as cut as well when it is only the start of a longer entry.
std::string quoteEntry(std::string_view text, bool partial = false);

} // namespace quorvex::cli
