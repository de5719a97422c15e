#pragma once

#include "platform/ns_object.hpp"
#include "platform/ui_image.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

using UIMenuOptions = unsigned;
inline constexpr UIMenuOptions UIMenuOptionsDisplayInline = 1;

using UIMenuElementAttributes = unsigned;
inline constexpr UIMenuElementAttributes UIMenuElementAttributesDisabled = 1;
inline constexpr UIMenuElementAttributes UIMenuElementAttributesDestructive = 2;

enum UIMenuElementState { UIMenuElementStateOff, UIMenuElementStateOn, UIMenuElementStateMixed };

// The identifier of an action that copies what it was opened on: a front end finds the
// action for its copy key by it, whatever the action's title.
inline constexpr const char* UIActionIdentifierCopy = "copy:";

// An entry of a menu: an action or a nested menu.
class UIMenuElement : public NSObject {
public:
    const std::string& title() const { return title_; }
    const std::optional<UIImage>& image() const { return image_; }

protected:
    UIMenuElement(std::string title, std::optional<UIImage> image)
        : title_(std::move(title)), image_(std::move(image)) {}

private:
    std::string title_;
    std::optional<UIImage> image_;
};

// A menu item with a handler. The handler runs after the menu has closed.
class UIAction : public UIMenuElement {
public:
    using Handler = std::function<void(UIAction&)>;

    UIAction(std::string title, std::optional<UIImage> image, std::optional<std::string> identifier,
             Handler handler);
    static std::shared_ptr<UIAction>
    actionWithTitleImageIdentifierHandler(std::string title, std::optional<UIImage> image,
                                          std::optional<std::string> identifier, Handler handler);

    const std::optional<std::string>& identifier() const { return identifier_; }
    const std::optional<std::string>& discoverabilityTitle() const { return discoverability_; }
    void setDiscoverabilityTitle(std::optional<std::string> text) {
        discoverability_ = std::move(text);
    }
    UIMenuElementAttributes attributes() const { return attributes_; }
    void setAttributes(UIMenuElementAttributes attributes) { attributes_ = attributes; }
    UIMenuElementState state() const { return state_; }
    void setState(UIMenuElementState state) { state_ = state; }

    // Runs the handler (unless the action is disabled).
    void perform();

private:
    std::optional<std::string> identifier_;
    std::optional<std::string> discoverability_;
    UIMenuElementAttributes attributes_ = 0;
    UIMenuElementState state_ = UIMenuElementStateOff;
    Handler handler_;
};

// A titled list of actions and menus. Inline children are shown in place, not as a submenu.
class UIMenu : public UIMenuElement {
public:
    UIMenu(std::string title, std::optional<UIImage> image, std::optional<std::string> identifier,
           UIMenuOptions options, std::vector<std::shared_ptr<UIMenuElement>> children);
    static std::shared_ptr<UIMenu> menuWithTitleImageIdentifierOptionsChildren(
        std::string title, std::optional<UIImage> image, std::optional<std::string> identifier,
        UIMenuOptions options, std::vector<std::shared_ptr<UIMenuElement>> children);

    const std::optional<std::string>& identifier() const { return identifier_; }
    UIMenuOptions options() const { return options_; }
    const std::vector<std::shared_ptr<UIMenuElement>>& children() const { return children_; }
    // Every action, depth first, nested menus included.
    std::vector<std::shared_ptr<UIAction>> allActions() const;
    // The first action with this title, depth first.
    std::shared_ptr<UIAction> actionWithTitle(const std::string& title) const;
    // The first action with this identifier, depth first.
    std::shared_ptr<UIAction> actionWithIdentifier(const std::string& identifier) const;

private:
    std::optional<std::string> identifier_;
    UIMenuOptions options_;
    std::vector<std::shared_ptr<UIMenuElement>> children_;
};

} // namespace quorvex
