#pragma once

#include <gio/gio.h>

namespace quorvex {

// A list model of `count` rows that holds nothing per row: an item is made when the list asks
// for it (only for the rows in view) and carries only its position (rowOfItem).
GListModel* rowModelNew();
void rowModelSetCount(GListModel* model, guint count);
guint rowOfItem(gpointer item);

} // namespace quorvex
