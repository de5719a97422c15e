/*
 * Stores what bars display and answers questions about it; no drawing happens here. Bar button
 * items carry titles, attributes and an action or menu. Toolbar images sit in maps keyed by
 * position, with bar metrics as a second key for backgrounds, and isTransparent is worked out from
 * those maps. The navigation bar reads its items as a stack whose top is the last element.
 */
#include "platform/ui_application.hpp"
#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_navigation_bar.hpp"
#include "platform/ui_toolbar.hpp"

namespace quorvex {

UIBarButtonItem::UIBarButtonItem(std::optional<std::string> title, UIBarButtonItemStyle style)
    : title_(std::move(title)), style_(style) {}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem) : systemItem_(systemItem) {}

void UIBarButtonItem::setTitleTextAttributesForState(const NSTextAttributes& attributes,
                                                     UIControlState state) {
    // Replaces the whole attribute set for exactly this state; nothing is merged with the earlier
    // one.
    titleAttributes_[state] = attributes;
}

std::optional<NSTextAttributes>
UIBarButtonItem::titleTextAttributesForState(UIControlState state) const {
    // The state is looked up as given, with no fallback to the normal state, so attributes set for
    // normal are not returned for disabled.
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
    // The menu is reached only when no action is set; otherwise the result of send is final, even
    // if it is false.
    if (action_) {
        return action_->send(sharedAs<NSObject>());
    }
    const auto window = UIApplication::sharedApplication().keyWindow();
    if (!menu_ || !window) {
        return false;
    }
    window->presentMenu(menu_, sharedAs<NSObject>());
    return true;
}

UIAppearance& UIBarButtonItem::appearance() {
    return UIAppearance::proxy(typeid(UIBarButtonItem));
}

void UIToolbar::setBackgroundImageForToolbarPositionBarMetrics(std::optional<UIImage> image,
                                                               UIBarPosition position,
                                                               UIBarMetrics metrics) {
    // No image removes the entry, which differs from storing an empty image: isTransparent needs
    // an empty one to be present.
    if (image) {
        backgrounds_[{position, metrics}] = *image;
    } else {
        backgrounds_.erase({position, metrics});
    }
}

std::optional<UIImage>
UIToolbar::backgroundImageForToolbarPositionBarMetrics(UIBarPosition position,
                                                       UIBarMetrics metrics) const {
    // Only the exact pair matches; an image stored for UIBarPositionAny is not offered for other
    // positions.
    const auto found = backgrounds_.find({position, metrics});
    if (found == backgrounds_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void UIToolbar::setShadowImageForToolbarPosition(std::optional<UIImage> image,
                                                 UIBarPosition position) {
    if (image) {
        shadows_[position] = *image;
    } else {
        shadows_.erase(position);
    }
}

std::optional<UIImage> UIToolbar::shadowImageForToolbarPosition(UIBarPosition position) const {
    const auto found = shadows_.find(position);
    if (found == shadows_.end()) {
        return std::nullopt;
    }
    return found->second;
}

// True only when a background and a shadow are both stored for UIBarPositionAny and both are
// empty. Removing either entry, or giving it a real image, makes this false.
bool UIToolbar::isTransparent() const {
    const auto background =
        backgroundImageForToolbarPositionBarMetrics(UIBarPositionAny, UIBarMetricsDefault);
    const auto shadow = shadowImageForToolbarPosition(UIBarPositionAny);
    return background && background->isEmpty() && shadow && shadow->isEmpty();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
    // The single item replaces the entire right-hand list, and a null item leaves that list empty.
    rightItems_.clear();
    if (item) {
        rightItems_.push_back(std::move(item));
    }
}

std::shared_ptr<UINavigationItem> UINavigationBar::topItem() const {
    return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<UINavigationItem> UINavigationBar::backItem() const {
    // The size is tested first because it is unsigned, and subtracting 2 from 0 or 1 would wrap
    // round. For items A, B, C the top is C and this returns B.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

UIAppearance& UINavigationBar::appearance() {
    return UIAppearance::proxy(typeid(UINavigationBar));
}

} // namespace quorvex
