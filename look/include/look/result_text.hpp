#pragma once

#include "engine/number.hpp"
#include "platform/attributed_string.hpp"
#include "platform/ui_color.hpp"

#include <string>

namespace quorvex {

// One title/value block of a result label: "\n\n" + title + "\n" in the body font, then
// value + "\n" in 32-point semibold in the colour. Blocks are joined by appending.
NSMutableAttributedString makeResultText(const std::string& title, const std::string& value,
                                         const UIColor& color);

// The label of a number that is not prime: its value, "No", and its smallest divisor.
NSMutableAttributedString compositeResultText(Number number, Number divisor, const UIColor& color);

} // namespace quorvex
