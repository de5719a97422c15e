/*
 * Maps symbol names to characters that a terminal can show, through a fixed table searched from
 * the top.
 */
#include "terminal/symbol_glyphs.hpp"

#include <array>
#include <utility>

namespace quorvex {

namespace {

// The array's size is written out: raise it with each new entry, or the initializer will not
// compile.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kGlyphs{{
    {"checkmark", "✓"},
    {"arrow.up.and.down", "↕"},
    {"arrow.right", "→"},
    {"arrow.left", "←"},
    {"divide", "÷"},
    {"wand.and.stars", "✦"},
    {"ellipsis.circle", "⋯"},
    {"doc.on.doc", "⧉"},
    {"envelope.badge", "✉"},
    {"envelope", "✉"},
    {"hand.thumbsup", "★"},
    {"square.and.arrow.up", "⇪"},
    {"apps.iphone", "▦"},
    {"mic.circle", "◉"},
    {"arrow.up.to.line", "⤒"},
    {"arrow.down.to.line", "⤓"},
    {"chevron.right", "›"},
    {"chevron.left", "‹"},
    {"xmark", "✕"},
    {"square.and.arrow.down", "⇩"},
}};

} // namespace

// Names must match exactly; one that is not in the table gives a bullet.
std::string glyphForSymbol(std::string_view symbolName) {
    for (const auto& [name, glyph] : kGlyphs) {
        if (name == symbolName) {
            return std::string(glyph);
        }
    }
    return "•";
}

} // namespace quorvex
