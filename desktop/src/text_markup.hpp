#pragma once

#include "platform/attributed_string.hpp"
#include "platform/ui_color.hpp"
#include "platform/ui_font.hpp"

#include <string>

namespace quorvex {

// Pango markup for text in a font: bold from the weight, the size from the text style.
std::string fontMarkup(const std::string& text, const UIFont& font);
// Pango markup for attributed text: each run in its font and colour (resolved for `style`),
// the rest in `font`.
std::string attributedMarkup(const NSAttributedString& text, const UIFont& font,
                             UIUserInterfaceStyle style);

} // namespace quorvex
