#pragma once

#include "look/notification_center.hpp"
#include "platform/ui_color.hpp"

#include <array>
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

// The title shown in the menu row; also the key that picks the screen to open.
std::string_view menuTitle(MenuItem item);
// The identifier of the feature's input screen in "Main" (its class name).
std::string_view inputScreenIdentifier(MenuItem item);

// The six titles in row order, built afresh on each call.
std::vector<std::string> menuTitles();

// The system symbol of each row, in row order.
inline constexpr std::array<std::string_view, 6> menuIcons{
    "checkmark", "arrow.up.and.down", "arrow.right", "arrow.left", "divide", "wand.and.stars"};

// The accent colour of each row, in row order; made once on first use.
const std::vector<UIColor>& menuColors();

// notificationCenter() (look/notification_center.hpp) is the application's one
// reference to the notification centre; it comes with the catalogue.

} // namespace quorvex
