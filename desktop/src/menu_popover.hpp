#pragma once

#include <functional>

#include <gtk/gtk.h>

namespace quorvex {

class Mirror;

// Fills `popover` with the actions of the menu open in the key window (one flat button per
// action, with its symbol); a choice goes to UIWindow::chooseMenuAction, a popover closed
// without one closes the menu.
void fillMenuPopover(GtkPopover* popover, Mirror& mirror);

} // namespace quorvex
