/*
 * Reads the bar's state from the end of an ordered item list: the last item is on top, and the one
 * before it is the back item, if there is one.
 */
#include "platform/ui_navigation_bar.hpp"

namespace quorvex {

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    rightItems_.clear();
    // A null item leaves the right side empty.
    if (item) {
        rightItems_.push_back(std::move(item));
    }
}

std::shared_ptr<UINavigationItem> UINavigationBar::topItem() const {
    return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<UINavigationItem> UINavigationBar::backItem() const {
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

UIAppearance& UINavigationBar::appearance() {
    return UIAppearance::proxy(typeid(UINavigationBar));
}

} // namespace quorvex
