/*
 * Describes a colour as a name with one RGB value for light and one for dark, and picks between
 * them when asked for a style. The factory functions build a new colour on each call from fixed
 * numbers.
 */
#include "platform/ui_color.hpp"

namespace quorvex {

UIColor::UIColor(std::string name, RGBColor light, RGBColor dark)
    : name_(std::move(name)), light_(light), dark_(dark) {}

RGBColor UIColor::resolvedColor(UIUserInterfaceStyle style) const {
    // Any style other than dark resolves to the light value.
    return style == UIUserInterfaceStyleDark ? dark_ : light_;
}

// The platform's light and dark palettes.
UIColor UIColor::systemGreenColor() {
    // The light value comes first: green resolves to 52, 199, 89 in light style and 48, 209, 88 in
    // dark.
    return UIColor("systemGreenColor", {52, 199, 89}, {48, 209, 88});
}
UIColor UIColor::systemPurpleColor() {
    return UIColor("systemPurpleColor", {175, 82, 222}, {191, 90, 242});
}
UIColor UIColor::systemTealColor() {
    return UIColor("systemTealColor", {48, 176, 199}, {64, 200, 224});
}
UIColor UIColor::systemBlueColor() {
    return UIColor("systemBlueColor", {0, 122, 255}, {10, 132, 255});
}
UIColor UIColor::systemOrangeColor() {
    return UIColor("systemOrangeColor", {255, 149, 0}, {255, 159, 10});
}
UIColor UIColor::systemRedColor() {
    return UIColor("systemRedColor", {255, 59, 48}, {255, 69, 58});
}
UIColor UIColor::systemGrayColor() {
    // Both values are equal, so this gray does not change with the style.
    return UIColor("systemGrayColor", {142, 142, 147}, {142, 142, 147});
}
UIColor UIColor::labelColor() {
    // The exact inverse of systemBackgroundColor in both styles, which keeps text in this colour
    // readable on that background.
    return UIColor("labelColor", {0, 0, 0}, {255, 255, 255});
}
UIColor UIColor::secondaryLabelColor() {
    return UIColor("secondaryLabelColor", {60, 60, 67}, {235, 235, 245});
}
UIColor UIColor::systemBackgroundColor() {
    return UIColor("systemBackgroundColor", {255, 255, 255}, {0, 0, 0});
}
UIColor UIColor::whiteColor() {
    // Unlike labelColor, this stays the same in either style.
    return UIColor("whiteColor", {255, 255, 255}, {255, 255, 255});
}
UIColor UIColor::blackColor() {
    return UIColor("blackColor", {0, 0, 0}, {0, 0, 0});
}

} // namespace quorvex
