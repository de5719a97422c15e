/*
 * Holds a bar button's title or system item and its title attributes per control state, and
 * performs its primary action by sending the target action or, failing that, opening the menu in
 * the key window.
 */
#include "platform/ui_bar_button_item.hpp"

#include "platform/ui_application.hpp"

namespace quorvex {

UIBarButtonItem::UIBarButtonItem(std::optional<std::string> title, UIBarButtonItemStyle style)
    : title_(std::move(title)), style_(style) {}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem) : systemItem_(systemItem) {}

void UIBarButtonItem::setTitleTextAttributesForState(const NSTextAttributes& attributes,
                                                     UIControlState state) {
    titleAttributes_[state] = attributes;
}

std::optional<NSTextAttributes>
UIBarButtonItem::titleTextAttributesForState(UIControlState state) const {
    const auto found = titleAttributes_.find(state);
    if (found == titleAttributes_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool UIBarButtonItem::performPrimaryAction() {
    if (!enabled_) {
        return false;
    }
    // An action takes precedence over a menu: when both are set the menu is not opened, and the
    // result is whatever send returns.
    if (action_) {
        return action_->send(sharedAs<NSObject>());
    }
    const auto window = UIApplication::sharedApplication().keyWindow();
    // With no menu to show or no key window to show it in, nothing happens and the caller gets
    // false.
    if (!menu_ || !window) {
        return false;
    }
    window->presentMenu(menu_, sharedAs<NSObject>());
    return true;
}

UIAppearance& UIBarButtonItem::appearance() {
    return UIAppearance::proxy(typeid(UIBarButtonItem));
}

} // namespace quorvex
