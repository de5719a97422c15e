/*
 * Turns plain or attributed text into Pango markup. Both public functions build their result from
 * span, which sets size, weight and an optional colour around the escaped text.
 */
#include "text_markup.hpp"

#include "desktop/text_contrast.hpp"

#include <cstdio>
#include <glib.h>
#include <memory>

namespace quorvex {

namespace {

// Without escaping, an ampersand or angle bracket in the text would be read as markup. The string
// from GLib is freed on return, after the copy is made.
std::string escaped(const std::string& text) {
    const std::unique_ptr<char, decltype(&g_free)> markup(
        g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size())), g_free);
    return markup.get();
}

// The relative size of a text style, as the desktop's fonts scale.
const char* sizeOf(const UIFont& font) {
    // A font without a text style counts as body.
    switch (font.textStyle().value_or(UIFontTextStyleBody)) {
    case UIFontTextStyleLargeTitle:
        return "xx-large";
    case UIFontTextStyleTitle1:
        return "x-large";
    case UIFontTextStyleCaption1:
        return "small";
    case UIFontTextStyleHeadline:
    case UIFontTextStyleBody:
        break;
    }
    return "medium";
}

std::string span(const std::string& text, const UIFont& font, const std::string& color) {
    std::string attributes = std::string(" size=\"") + sizeOf(font) + "\"";
    // A headline has the size of body text and stands out by its weight alone.
    if (font.isBold() || font.textStyle() == UIFontTextStyleHeadline) {
        attributes += " weight=\"bold\"";
    }
    if (!color.empty()) {
        attributes += " foreground=\"" + color + "\"";
    }
    return "<span" + attributes + ">" + escaped(text) + "</span>";
}

} // namespace

std::string fontMarkup(const std::string& text, const UIFont& font) {
    return span(text, font, "");
}

std::string attributedMarkup(const NSAttributedString& text, const UIFont& font,
                             UIUserInterfaceStyle style) {
    std::string markup;
    for (const NSAttributedRun& run : text.runs()) {
        std::string color;
        // A run without a colour gets no foreground attribute and shows in the widget's own
        // colour.
        if (run.attributes.foregroundColor) {
            const RGBColor rgb =
                legibleTextColor(run.attributes.foregroundColor->resolvedColor(style), style);
            // Room for "#", six digits and the closing null.
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
            color = hex;
        }
        markup += span(run.text, run.attributes.font.value_or(font), color);
    }
    return markup;
}

} // namespace quorvex
