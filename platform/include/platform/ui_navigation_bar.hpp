#pragma once

#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_view.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// What a screen shows in the navigation bar while it is on top: its title and items.
class UINavigationItem : public NSObject {
public:
    std::optional<std::string> title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }

    const std::vector<std::shared_ptr<UIBarButtonItem>>& rightBarButtonItems() const {
        return rightItems_;
    }
    void setRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
        rightItems_ = std::move(items);
    }
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const {
        return rightItems_.empty() ? nullptr : rightItems_.front();
    }
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const { return leftItem_; }
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
        leftItem_ = std::move(item);
    }
    // The title of the back button that leads back to this screen; its title when empty.
    std::optional<std::string> backButtonTitle() const { return backTitle_; }
    void setBackButtonTitle(std::optional<std::string> title) { backTitle_ = std::move(title); }

private:
    std::optional<std::string> title_;
    std::vector<std::shared_ptr<UIBarButtonItem>> rightItems_;
    std::shared_ptr<UIBarButtonItem> leftItem_;
    std::optional<std::string> backTitle_;
};

// The bar at the top of a navigation controller. Its items are the navigation items of the
// screens on the stack, bottom to top: topItem() is drawn, backItem() names the back button.
class UINavigationBar : public UIView {
public:
    using UIView::UIView;

    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items) {
        items_ = std::move(items);
    }
    std::shared_ptr<UINavigationItem> topItem() const;
    std::shared_ptr<UINavigationItem> backItem() const;

    static UIAppearance& appearance();

protected:
    UIAppearance* classAppearance() const override { return &appearance(); }

private:
    std::vector<std::shared_ptr<UINavigationItem>> items_;
};

} // namespace quorvex
