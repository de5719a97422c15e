#include "terminal/interaction_state.hpp"

#include "platform/ui_table_view.hpp"

namespace quorvex {

NSInteger InteractionState::tableCursor(const UITableView& table) const {
    const auto found = tableCursors_.find(table.weak_from_this());
    return found == tableCursors_.end() ? 0 : found->second;
}

void InteractionState::setTableCursor(const UITableView& table, NSInteger row) {
    std::erase_if(tableCursors_, [](const auto& entry) { return entry.first.expired(); });
    tableCursors_[table.weak_from_this()] = row;
}

} // namespace quorvex
