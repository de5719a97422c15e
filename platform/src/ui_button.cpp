/*
 * Works out a button's title, keeps its configuration in step with its state, and decides whether
 * a press sends control actions or opens a menu. State changes detected in UIControl arrive
 * through stateDidChange and run the update handler immediately.
 */
#include "platform/ui_button.hpp"

#include "platform/ui_window.hpp"

namespace quorvex {

std::optional<std::string> UIButtonConfiguration::displayedTitle() const {
    if (attributedTitle) {
        return attributedTitle->string();
    }
    return title;
}

// Does not run the update handler, so the handler itself can call this without recursing.
void UIButton::setConfiguration(std::optional<UIButtonConfiguration> configuration) {
    configuration_ = std::move(configuration);
}

void UIButton::setConfigurationUpdateHandler(ConfigurationUpdateHandler handler) {
    updateHandler_ = std::move(handler);
    // Runs the new handler at once, so the button reflects its current state without waiting for a
    // change.
    setNeedsUpdateConfiguration();
}

void UIButton::setNeedsUpdateConfiguration() {
    if (updateHandler_) {
        // A copy: the handler may install another one.
        const auto handler = updateHandler_;
        handler(*this);
    }
}

void UIButton::stateDidChange() {
    setNeedsUpdateConfiguration();
}

void UIButton::setTitleForState(std::optional<std::string> title, UIControlState state) {
    if (title) {
        titles_[state] = std::move(*title);
    } else {
        titles_.erase(state);
    }
}

std::optional<std::string> UIButton::titleForState(UIControlState state) const {
    // The combined state is one key: a highlighted and selected button ignores a title set for
    // highlighted alone and falls back to the normal one.
    if (const auto found = titles_.find(state); found != titles_.end()) {
        return found->second;
    }
    if (const auto normal = titles_.find(UIControlStateNormal); normal != titles_.end()) {
        return normal->second;
    }
    return std::nullopt;
}

std::optional<std::string> UIButton::currentTitle() const {
    if (configuration_) {
        if (auto title = configuration_->displayedTitle()) {
            return title;
        }
    }
    // Reached also when a configuration exists but supplies no title.
    return titleForState(state());
}

bool UIButton::performPrimaryAction() {
    if (!(showsMenu_ && menu_)) {
        return UIControl::performPrimaryAction();
    }
    // The base class's checks are repeated because this path bypasses it.
    if (!isEnabled() || !isUserInteractionEnabled() || isHidden()) {
        return false;
    }
    const auto window = this->window();
    if (!window) {
        return false;
    }
    window->presentMenu(menu_, sharedAs<NSObject>());
    return true;
}

UIAppearance& UIButton::appearance() {
    return UIAppearance::proxy(typeid(UIButton));
}

} // namespace quorvex
