#pragma once

#include "platform/ui_appearance.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_menu.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorvex {

enum UIBarButtonItemStyle { UIBarButtonItemStylePlain, UIBarButtonItemStyleDone };

enum UIBarButtonSystemItem {
    UIBarButtonSystemItemDone,
    UIBarButtonSystemItemAction,
    UIBarButtonSystemItemFlexibleSpace,
};

// A button of a navigation bar or toolbar: a title or image, and a target-action or a menu.
// A tap sends the action; an item with a menu and no action opens the menu.
class UIBarButtonItem : public NSObject {
public:
    UIBarButtonItem() = default;
    UIBarButtonItem(std::optional<std::string> title, UIBarButtonItemStyle style);
    explicit UIBarButtonItem(UIBarButtonSystemItem systemItem);

    std::optional<std::string> title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    std::optional<UIImage> image() const { return image_; }
    void setImage(std::optional<UIImage> image) { image_ = std::move(image); }
    UIBarButtonItemStyle style() const { return style_; }
    std::optional<UIBarButtonSystemItem> systemItem() const { return systemItem_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    std::optional<UIColor> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<UIColor> color) { tintColor_ = std::move(color); }

    // `action` is a member of `target` taking nothing or the sender (this item).
    template <class T, class Action>
    void setTargetAction(const std::shared_ptr<T>& target, Action action) {
        action_.emplace(TargetAction::make(target, action));
    }
    void setTargetAction(std::optional<TargetAction> action) { action_ = std::move(action); }
    bool hasAction() const { return action_.has_value(); }

    std::shared_ptr<UIMenu> menu() const { return menu_; }
    void setMenu(std::shared_ptr<UIMenu> menu) { menu_ = std::move(menu); }

    void setTitleTextAttributesForState(const NSTextAttributes& attributes, UIControlState state);
    std::optional<NSTextAttributes> titleTextAttributesForState(UIControlState state) const;

    // A tap, from the window this item is shown in. Answers whether anything happened.
    bool performPrimaryAction();

    static UIAppearance& appearance();

private:
    std::optional<std::string> title_;
    std::optional<UIImage> image_;
    UIBarButtonItemStyle style_ = UIBarButtonItemStylePlain;
    std::optional<UIBarButtonSystemItem> systemItem_;
    bool enabled_ = true;
    std::optional<UIColor> tintColor_;
    std::optional<TargetAction> action_;
    std::shared_ptr<UIMenu> menu_;
    std::map<UIControlState, NSTextAttributes> titleAttributes_;
};

} // namespace quorvex
