/*
 * Remembers the cursor row and followed scroll count of each table, and the scroll offset of panel
 * contents, outside the views themselves. Keys are weak pointers, so an entry does not keep its
 * view alive. Readers answer 0 for an unknown object and add nothing; writers first drop entries
 * whose object is gone.
 */
#include "terminal/interaction_state.hpp"

#include "platform/ui_table_view.hpp"

namespace quorvex {

NSInteger InteractionState::tableCursor(const UITableView& table) const {
    const auto found = tableCursors_.find(table.weak_from_this());
    return found == tableCursors_.end() ? 0 : found->second.row;
}

void InteractionState::setTableCursor(const UITableView& table, NSInteger row) {
    cursorOf(table).row = row;
}

std::size_t InteractionState::followedScrolls(const UITableView& table) const {
    const auto found = tableCursors_.find(table.weak_from_this());
    return found == tableCursors_.end() ? 0 : found->second.followedScrolls;
}

void InteractionState::setFollowedScrolls(const UITableView& table, std::size_t count) {
    cursorOf(table).followedScrolls = count;
}

int InteractionState::panelOffset(const NSObject& content) const {
    const auto found = panelOffsets_.find(content.weak_from_this());
    return found == panelOffsets_.end() ? 0 : found->second;
}

void InteractionState::setPanelOffset(const NSObject& content, int offset) {
    std::erase_if(panelOffsets_, [](const auto& entry) { return entry.first.expired(); });
    panelOffsets_[content.weak_from_this()] = offset;
}

// Creates the entry if needed, so setting one field leaves the other as it was. The table must be
// owned by a shared pointer, or its key counts as expired.
InteractionState::TableCursor& InteractionState::cursorOf(const UITableView& table) {
    std::erase_if(tableCursors_, [](const auto& entry) { return entry.first.expired(); });
    return tableCursors_[table.weak_from_this()];
}

} // namespace quorvex
