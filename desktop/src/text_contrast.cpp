/*
 * Computes the contrast between colours and shifts a colour just far enough to be readable. Text
 * colours are tested against all the backgrounds of a style, fill colours against white text. Both
 * go through mixedUntil, which tries ever larger shares of black or white.
 */
#include "desktop/text_contrast.hpp"

#include <algorithm>
#include <cmath>

namespace quorvex {

namespace {

// How finely the mix toward black or white is stepped.
constexpr int kMixSteps = 100;

// Channels up to 10 (10 / 255 = 0.0392) take the straight part, 11 and above the power curve.
double linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(RGBColor color) {
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

std::uint8_t mixed(std::uint8_t from, std::uint8_t to, double share) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * share));
}

// The colour mixed toward `target` by the least step at which `legible` holds.
template <typename Legible>
RGBColor mixedUntil(RGBColor color, std::uint8_t target, Legible legible) {
    RGBColor variant = color;
    // A colour that is already legible comes back unchanged. Each step mixes from the original
    // colour, so rounding does not add up; step 100 gives the target itself.
    for (int step = 1; step <= kMixSteps && !legible(variant); ++step) {
        const double share = static_cast<double>(step) / kMixSteps;
        variant = {mixed(color.red, target, share), mixed(color.green, target, share),
                   mixed(color.blue, target, share)};
    }
    return variant;
}

bool legibleOnAll(RGBColor color, const std::vector<RGBColor>& backgrounds) {
    return std::all_of(backgrounds.begin(), backgrounds.end(), [&](RGBColor background) {
        return contrastRatio(color, background) >= kMinimumTextContrast;
    });
}

} // namespace

// The order of the arguments does not matter. Black and white give 1.05 / 0.05 = 21, equal colours
// 1.
double contrastRatio(RGBColor first, RGBColor second) {
    const double one = luminance(first);
    const double other = luminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

std::vector<RGBColor> textBackgrounds(UIUserInterfaceStyle style) {
    if (style == UIUserInterfaceStyleDark) {
        return {{36, 36, 36}, {56, 56, 56}, {48, 48, 48}};
    }
    return {{250, 250, 250}, {255, 255, 255}, {235, 235, 235}};
}

RGBColor legibleTextColor(RGBColor color, UIUserInterfaceStyle style) {
    const std::vector<RGBColor> backgrounds = textBackgrounds(style);
    // Dark backgrounds push the text toward white, light ones toward black.
    return mixedUntil(color, style == UIUserInterfaceStyleDark ? 255 : 0,
                      [&](RGBColor variant) { return legibleOnAll(variant, backgrounds); });
}

RGBColor legibleFillColor(RGBColor color) {
    return mixedUntil(color, 0, [](RGBColor variant) {
        return contrastRatio({255, 255, 255}, variant) >= kMinimumLargeTextContrast;
    });
}

} // namespace quorvex
