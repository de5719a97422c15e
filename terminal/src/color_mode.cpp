/*
 * Reads environment variables to choose a colour mode and a light or dark appearance, and maps an
 * RGB colour to the closest entry of a terminal palette. Both detectors depend only on the lookup
 * passed in and fall back to a default when a variable is missing. The palette search computes the
 * RGB value of one candidate index after another and keeps the closest.
 */
#include "terminal/color_mode.hpp"

#include <array>
#include <charconv>
#include <limits>

namespace quorvex {

ColorMode detectColorMode(const EnvironmentLookup& environment) {
    // Tested before COLORTERM, so a non-empty NO_COLOR wins even when truecolor is announced.
    if (isSetAndNonEmpty(environment, "NO_COLOR")) {
        return ColorMode::None;
    }
    const std::string colorTerm = environment("COLORTERM").value_or("");
    if (colorTerm == "truecolor" || colorTerm == "24bit") {
        return ColorMode::TrueColor;
    }
    return ColorMode::Palette;
}

Appearance detectAppearance(const EnvironmentLookup& environment) {
    const std::string value = environment("COLORFGBG").value_or("");
    // The background is the last field, so both "15;0" and "15;default;0" give 0.
    const std::size_t separator = value.rfind(';');
    if (separator == std::string::npos) {
        return Appearance::Dark;
    }
    int background = -1;
    const char* first = value.data() + separator + 1;
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(first, last, background);
    // The whole field must be a number: "default", an empty field or "15x" all count as dark.
    if (error != std::errc{} || end != last) {
        return Appearance::Dark;
    }
    // Palette entries 7 (light grey) and 9 to 15 (the bright ones) are light backgrounds.
    const bool light = background == 7 || (background >= 9 && background <= 15);
    return light ? Appearance::Light : Appearance::Dark;
}

namespace {

struct Rgb {
    int red;
    int green;
    int blue;
};

// The squared distance orders colours just as the real one would, so no root is needed.
int distance(const Rgb& a, const Rgb& b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// The usual xterm values of the 16 basic colours.
constexpr std::array<Rgb, 16> kBasic{{{0, 0, 0},
                                      {205, 0, 0},
                                      {0, 205, 0},
                                      {205, 205, 0},
                                      {0, 0, 238},
                                      {205, 0, 205},
                                      {0, 205, 205},
                                      {229, 229, 229},
                                      {127, 127, 127},
                                      {255, 0, 0},
                                      {0, 255, 0},
                                      {255, 255, 0},
                                      {92, 92, 255},
                                      {255, 0, 255},
                                      {0, 255, 255},
                                      {255, 255, 255}}};

// Expects an index from 0 to 255; nothing here checks it.
Rgb paletteEntry(int index) {
    if (index < 16) {
        return kBasic[static_cast<std::size_t>(index)];
    }
    if (index < 232) {
        constexpr std::array<int, 6> kLevels{0, 95, 135, 175, 215, 255};
        // Index 208 gives cube 192, so levels 5, 2 and 0, which is 255, 135, 0.
        const int cube = index - 16;
        return {kLevels[static_cast<std::size_t>(cube / 36)],
                kLevels[static_cast<std::size_t>((cube / 6) % 6)],
                kLevels[static_cast<std::size_t>(cube % 6)]};
    }
    // The ramp runs from 8 at index 232 to 238 at index 255.
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
}

} // namespace

int nearestPaletteIndex(const Color& color, int paletteSize) {
    const Rgb wanted{color.red, color.green, color.blue};
    // In 256 colours the basic 16 are skipped: terminals and themes redefine them freely,
    // while the cube and the grey ramp are fixed.
    const int first = paletteSize >= 256 ? 16 : 0;
    // One past the last candidate; any size below 16 searches the first 8 colours.
    const int last = paletteSize >= 256 ? 256 : (paletteSize >= 16 ? 16 : 8);
    int best = first;
    int bestDistance = std::numeric_limits<int>::max();
    for (int index = first; index < last; ++index) {
        const int candidate = distance(wanted, paletteEntry(index));
        // Strictly less, so on a tie the lowest index stays.
        if (candidate < bestDistance) {
            best = index;
            bestDistance = candidate;
        }
    }
    return best;
}

} // namespace quorvex
