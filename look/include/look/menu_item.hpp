#pragma once

#include "look/notification_center.hpp"
#include "platform/ui_color.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// The six features, in the order the main menu shows them; the raw value is the menu row.
enum class MenuItem : std::uint8_t {
    check = 0,
    list = 1,
    next = 2,
    previous = 3,
    factorize = 4,
    randomize = 5,
};

inline constexpr std::array<MenuItem, 6> kAllMenuItems{MenuItem::check,     MenuItem::list,
                                                       MenuItem::next,      MenuItem::previous,
                                                       MenuItem::factorize, MenuItem::randomize};

// One feature as the menu and its screens show it.
struct Feature {
    // The menu row's text and the input screen's title; also the key that picks the screen.
    std::string_view title;
    // The system symbol of the menu row.
    std::string_view icon;
    // The accent colour of the row and of the feature's screens (myThemeColor).
    UIColor (*color)();
    // The input screen's identifier in "Main" (its class name).
    std::string_view inputScreen;
};

// The one table of the features, indexed by raw value.
inline constexpr std::array<Feature, 6> kFeatures{{
    {"Check", "checkmark", &UIColor::systemGreenColor, "CheckViewController"},
    {"List", "arrow.up.and.down", &UIColor::systemPurpleColor, "ListViewController"},
    {"Next", "arrow.right", &UIColor::systemTealColor, "NextViewController"},
    {"Previous", "arrow.left", &UIColor::systemTealColor, "PreviousViewController"},
    {"Factorize", "divide", &UIColor::systemBlueColor, "FactorizeViewController"},
    // Not formed from the title.
    {"Randomize", "wand.and.stars", &UIColor::systemOrangeColor, "RandomViewController"},
}};

constexpr const Feature& feature(MenuItem item) {
    return kFeatures[static_cast<std::size_t>(item)];
}

// The title shown in the menu row; also the key that picks the screen to open.
constexpr std::string_view menuTitle(MenuItem item) {
    return feature(item).title;
}
// The identifier of the feature's input screen in "Main" (its class name).
constexpr std::string_view inputScreenIdentifier(MenuItem item) {
    return feature(item).inputScreen;
}

// The six titles in row order, built afresh on each call.
std::vector<std::string> menuTitles();

// The system symbol of each row, in row order.
inline constexpr std::array<std::string_view, 6> menuIcons = [] {
    std::array<std::string_view, 6> icons{};
    for (std::size_t row = 0; row < kFeatures.size(); ++row) {
        icons[row] = kFeatures[row].icon;
    }
    return icons;
}();

// The accent colour of each row, in row order; made once on first use.
const std::vector<UIColor>& menuColors();

// notificationCenter() (notification_center.hpp) is the application's one reference to the
// notification centre; it comes with the catalogue.

} // namespace quorvex
