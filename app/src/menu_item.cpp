/*
 * Gives each menu item its title and the identifier of its input screen, and lists titles and
 * colours by row for the menu table.
 */
#include "app/menu_item.hpp"

namespace quorvex {

std::string_view menuTitle(MenuItem item) {
    switch (item) {
    case MenuItem::check:
        return "Check";
    case MenuItem::list:
        return "List";
    case MenuItem::next:
        return "Next";
    case MenuItem::previous:
        return "Previous";
    case MenuItem::factorize:
        return "Factorize";
    case MenuItem::randomize:
        return "Randomize";
    }
    // Reached only by a value that is no enumerator; without a default case, compilers can warn
    // when a new item is left out.
    return {};
}

std::string_view inputScreenIdentifier(MenuItem item) {
    switch (item) {
    case MenuItem::check:
        return "CheckViewController";
    case MenuItem::list:
        return "ListViewController";
    case MenuItem::next:
        return "NextViewController";
    case MenuItem::previous:
        return "PreviousViewController";
    case MenuItem::factorize:
        return "FactorizeViewController";
    case MenuItem::randomize:
        // Not formed from the title.
        return "RandomViewController";
    }
    return {};
}

std::vector<std::string> menuTitles() {
    std::vector<std::string> titles;
    titles.reserve(kAllMenuItems.size());
    for (const MenuItem item : kAllMenuItems) {
        titles.emplace_back(menuTitle(item));
    }
    return titles;
}

// Matched to kAllMenuItems by position alone, so reordering the items means reordering these.
// Built once on the first call; the returned reference stays valid afterwards.
const std::vector<UIColor>& menuColors() {
    static const std::vector<UIColor> colors{
        UIColor::systemGreenColor(), UIColor::systemPurpleColor(), UIColor::systemTealColor(),
        UIColor::systemTealColor(),  UIColor::systemBlueColor(),   UIColor::systemOrangeColor()};
    return colors;
}

} // namespace quorvex
