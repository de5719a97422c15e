#pragma once

#include "platform/ui_bar_button_item.hpp"

#include <memory>

#include <gtk/gtk.h>

namespace quorvex {

class Mirror;

// A button for a bar item: its title or symbol, Done in bold, in the item's tint. An item with
// a menu and no action is a menu button whose popover lists the menu's actions; other items
// are tapped (performPrimaryAction).
GtkWidget* makeBarItemButton(const std::shared_ptr<UIBarButtonItem>& item, Mirror& mirror);
// Brings the button in step with its item (enabled, title).
void updateBarItemButton(GtkWidget* button, const UIBarButtonItem& item, Mirror& mirror);

} // namespace quorvex
