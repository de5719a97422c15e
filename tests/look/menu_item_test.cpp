/*
 * Holds the menu's titles, colours and icons to one row order, so that a row number picks matching
 * entries from each list.
 */
#include "look/menu_item.hpp"
#include "platform/ns_notification_center.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvex {
namespace {

TEST(MenuItemTest, CatalogueInRowOrder) {
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Check", "List", "Next", "Previous",
                                                      "Factorize", "Randomize"}));
    EXPECT_EQ(menuTitles(), menuTitles());
    for (std::size_t row = 0; row < kAllMenuItems.size(); ++row) {
        // An item's enum value doubles as its row index, so reordering one without the other
        // breaks the lookup.
        EXPECT_EQ(static_cast<std::size_t>(kAllMenuItems[row]), row);
        EXPECT_EQ(menuColors()[row], kFeatures[row].color());
        EXPECT_EQ(menuIcons[row], kFeatures[row].icon);
    }
    // Next and Previous share a colour, so only their icons differ.
    EXPECT_EQ(menuColors()[2], menuColors()[3]);
    EXPECT_NE(menuIcons[2], menuIcons[3]);
    EXPECT_EQ(menuColors()[0], UIColor::systemGreenColor());
    EXPECT_EQ(menuTitle(MenuItem::randomize), "Randomize");
    EXPECT_EQ(inputScreenIdentifier(MenuItem::randomize), "RandomViewController");
    // Addresses are compared: both must be the same object.
    EXPECT_EQ(&notificationCenter(), &NSNotificationCenter::defaultCenter());
}

} // namespace
} // namespace quorvex
