#pragma once

#include "platform/ns_object.hpp"

#include <map>
#include <memory>
#include <string>

namespace quorvex {

class UITableView;

// What the terminal adds to the toolkit's own state: which control has the focus, where each
// table's cursor is, whether the help or the mouse is on, and the one-line status message.
class InteractionState {
public:
    std::shared_ptr<NSObject> focus() const { return focus_.lock(); }
    void setFocus(const std::shared_ptr<NSObject>& object) { focus_ = object; }
    bool isFocused(const NSObject& object) const { return focus_.lock().get() == &object; }

    // The highlighted row of a table; a table starts on its first row.
    NSInteger tableCursor(const UITableView& table) const;
    void setTableCursor(const UITableView& table, NSInteger row);
    // How many of a table's own scrolls (the application's jumps) the cursor has followed.
    std::size_t followedScrolls(const UITableView& table) const;
    void setFollowedScrolls(const UITableView& table, std::size_t count);

    // How many lines a result panel taller than its box is scrolled down, by the panel's
    // content view; a panel starts at its top.
    int panelOffset(const NSObject& content) const;
    void setPanelOffset(const NSObject& content, int offset);

    // The highlighted action of the open menu.
    std::size_t menuCursor() const { return menuCursor_; }
    void setMenuCursor(std::size_t index) { menuCursor_ = index; }

    bool helpVisible() const { return helpVisible_; }
    // Shown from its first page, hidden back to it.
    void setHelpVisible(bool visible) {
        helpVisible_ = visible;
        helpPage_ = 0;
    }
    // The page of the help shown, where it takes more than the screen holds.
    int helpPage() const { return helpPage_; }
    void setHelpPage(int page) { helpPage_ = page; }
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }

    const std::string& status() const { return status_; }
    void setStatus(std::string status) { status_ = std::move(status); }

private:
    std::weak_ptr<NSObject> focus_;
    struct TableCursor {
        NSInteger row = 0;
        std::size_t followedScrolls = 0;
    };
    TableCursor& cursorOf(const UITableView& table);

    std::map<std::weak_ptr<const NSObject>, TableCursor, std::owner_less<>> tableCursors_;
    std::map<std::weak_ptr<const NSObject>, int, std::owner_less<>> panelOffsets_;
    std::size_t menuCursor_ = 0;
    bool helpVisible_ = false;
    int helpPage_ = 0;
    bool mouseEnabled_ = true;
    std::string status_;
};

} // namespace quorvex
