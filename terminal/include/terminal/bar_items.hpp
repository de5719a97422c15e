#pragma once

#include "platform/ui_bar_button_item.hpp"

#include <string>

namespace quorvex {

// How a bar button item reads in the terminal: its title, else its system item ("Done",
// "⇪ Share"), else the glyph of its image.
std::string barItemText(const UIBarButtonItem& item);

// The colour of an item's title: its own tint, else the title colour the bar button item
// appearance gives the normal state, else the bar's tint.
UIColor barItemColor(const UIBarButtonItem& item, const UIColor& barTint);

// Flexible space between items.
bool isFlexibleSpace(const UIBarButtonItem& item);

// The item that closes a screen: the Done system item.
bool isDoneItem(const UIBarButtonItem& item);

} // namespace quorvex
