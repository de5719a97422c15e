#pragma once

#include <string>
#include <string_view>

namespace quorvex {

// The character that stands for a system symbol in the terminal: "checkmark" is ✓,
// "arrow.right" is →. Every glyph is one column wide in common terminal fonts. Unknown names
// get a neutral dot, so a new symbol never breaks the layout.
std::string glyphForSymbol(std::string_view symbolName);

} // namespace quorvex
