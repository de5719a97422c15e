#pragma once

#include <cstdint>

namespace quorvex {

// A colour as the grid stores it: either the terminal's own foreground or background, or an
// exact RGB value that the flusher brings down to what the terminal can show.
struct Color {
    bool isDefault = true;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr Color terminalDefault() { return {}; }
    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {false, r, g, b};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Text attributes, combined as bits.
enum Attribute : std::uint8_t {
    kAttrNone = 0,
    kAttrBold = 1U << 0U,
    kAttrUnderline = 1U << 1U,
    kAttrReverse = 1U << 2U,
    kAttrDim = 1U << 3U,
};

struct Style {
    Color foreground;
    Color background;
    std::uint8_t attributes = kAttrNone;

    friend constexpr bool operator==(const Style&, const Style&) = default;
};

} // namespace quorvex
