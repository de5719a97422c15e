/*
 * Models a menu as a tree whose leaves are actions with handlers and whose inner nodes are menus.
 * Lookups by title or identifier flatten the tree through allActions and then scan the result, so
 * nested actions are found as easily as direct ones. The factories return shared pointers because
 * menus and callers hold elements jointly.
 */
#include "platform/ui_menu.hpp"

namespace quorvex {

UIAction::UIAction(std::string title, std::optional<UIImage> image,
                   std::optional<std::string> identifier, Handler handler)
    : UIMenuElement(std::move(title), std::move(image)), identifier_(std::move(identifier)),
      handler_(std::move(handler)) {}

std::shared_ptr<UIAction>
UIAction::actionWithTitleImageIdentifierHandler(std::string title, std::optional<UIImage> image,
                                                std::optional<std::string> identifier,
                                                Handler handler) {
    return std::make_shared<UIAction>(std::move(title), std::move(image), std::move(identifier),
                                      std::move(handler));
}

void UIAction::perform() {
    if ((attributes_ & UIMenuElementAttributesDisabled) != 0 || !handler_) {
        return;
    }
    // The local copy keeps the callable alive for the whole call, even if running it replaces the
    // stored handler or drops the last reference to this action.
    const auto handler = handler_;
    handler(*this);
}

UIMenu::UIMenu(std::string title, std::optional<UIImage> image,
               std::optional<std::string> identifier, UIMenuOptions options,
               std::vector<std::shared_ptr<UIMenuElement>> children)
    : UIMenuElement(std::move(title), std::move(image)), identifier_(std::move(identifier)),
      options_(options), children_(std::move(children)) {}

std::shared_ptr<UIMenu> UIMenu::menuWithTitleImageIdentifierOptionsChildren(
    std::string title, std::optional<UIImage> image, std::optional<std::string> identifier,
    UIMenuOptions options, std::vector<std::shared_ptr<UIMenuElement>> children) {
    return std::make_shared<UIMenu>(std::move(title), std::move(image), std::move(identifier),
                                    options, std::move(children));
}

// Walks depth first in display order: a menu holding A, a submenu of B and C, then D gives A, B,
// C, D. Submenus themselves are not listed, and a child that is neither an action nor a menu is
// passed over.
std::vector<std::shared_ptr<UIAction>> UIMenu::allActions() const {
    std::vector<std::shared_ptr<UIAction>> actions;
    for (const auto& child : children_) {
        if (auto action = std::dynamic_pointer_cast<UIAction>(child)) {
            actions.push_back(std::move(action));
        } else if (const auto menu = std::dynamic_pointer_cast<UIMenu>(child)) {
            const auto nested = menu->allActions();
            actions.insert(actions.end(), nested.begin(), nested.end());
        }
    }
    return actions;
}

std::shared_ptr<UIAction> UIMenu::actionWithTitle(const std::string& title) const {
    // When titles repeat, the first in allActions order wins.
    for (auto& action : allActions()) {
        if (action->title() == title) {
            return action;
        }
    }
    return nullptr;
}

std::shared_ptr<UIAction> UIMenu::actionWithIdentifier(const std::string& identifier) const {
    for (auto& action : allActions()) {
        if (action->identifier() == identifier) {
            return action;
        }
    }
    return nullptr;
}

} // namespace quorvex
