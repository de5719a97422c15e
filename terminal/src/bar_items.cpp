/*
 * Turns a bar button item into the text and colour to draw it with, and recognises flexible spaces
 * and Done items by their system item. Both lookups try the item's own setting first and stop at
 * the first source that answers.
 */
#include "terminal/bar_items.hpp"

#include "terminal/symbol_glyphs.hpp"

namespace quorvex {

std::string barItemText(const UIBarButtonItem& item) {
    if (item.title() && !item.title()->empty()) {
        return *item.title();
    }
    if (item.systemItem() == UIBarButtonSystemItemDone) {
        return "Done";
    }
    if (item.systemItem() == UIBarButtonSystemItemAction) {
        return glyphForSymbol("square.and.arrow.up") + " Share";
    }
    if (item.image() && item.image()->symbolName()) {
        return glyphForSymbol(*item.image()->symbolName());
    }
    // Empty for an item with nothing to show, such as an untitled flexible space.
    return {};
}

UIColor barItemColor(const UIBarButtonItem& item, const UIColor& barTint) {
    if (item.tintColor()) {
        return *item.tintColor();
    }
    const auto attributes =
        UIBarButtonItem::appearance().titleTextAttributesForState(UIControlStateNormal);
    if (attributes && attributes->foregroundColor) {
        return *attributes->foregroundColor;
    }
    return barTint;
}

bool isFlexibleSpace(const UIBarButtonItem& item) {
    return item.systemItem() == UIBarButtonSystemItemFlexibleSpace;
}

// Holds for a Done item whose own title replaces the word "Done" too.
bool isDoneItem(const UIBarButtonItem& item) {
    return item.systemItem() == UIBarButtonSystemItemDone;
}

} // namespace quorvex
