#pragma once

#include "platform/attributed_string.hpp"
#include "platform/ui_control.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_menu.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorvex {

enum class UIButtonConfigurationStyle { plain, tinted, gray, filled };

// What pressing a button means, for front ends that give roles keys of their own: a cancel
// button leaves its screen without doing more (the Esc key presses it).
enum UIButtonRole { UIButtonRoleNormal, UIButtonRoleCancel };

// How a configured button looks: its style and title. A button keeps a copy; change it by
// assigning a new configuration to the button.
struct UIButtonConfiguration {
    UIButtonConfigurationStyle style = UIButtonConfigurationStyle::plain;
    std::optional<std::string> title;
    std::optional<NSAttributedString> attributedTitle;
    std::optional<UIImage> image;
    std::optional<UIColor> baseForegroundColor;
    std::optional<UIColor> baseBackgroundColor;

    static UIButtonConfiguration plainButtonConfiguration() { return {}; }
    static UIButtonConfiguration filledButtonConfiguration() {
        UIButtonConfiguration configuration;
        configuration.style = UIButtonConfigurationStyle::filled;
        return configuration;
    }
    static UIButtonConfiguration tintedButtonConfiguration() {
        UIButtonConfiguration configuration;
        configuration.style = UIButtonConfigurationStyle::tinted;
        return configuration;
    }
    // The title the button shows: the attributed one's text, else the plain one.
    std::optional<std::string> displayedTitle() const;
    friend bool operator==(const UIButtonConfiguration&, const UIButtonConfiguration&) = default;
};

// A button: titles per state or a configuration, target-actions, and optionally a menu
// shown as its primary action instead of sending actions.
class UIButton : public UIControl {
public:
    using UIControl::UIControl;

    std::optional<UIButtonConfiguration> configuration() const { return configuration_; }
    // Does not run the update handler.
    void setConfiguration(std::optional<UIButtonConfiguration> configuration);
    // Runs at once and whenever the button's state changes (enabled, highlighted, selected),
    // or when asked with setNeedsUpdateConfiguration.
    using ConfigurationUpdateHandler = std::function<void(UIButton&)>;
    void setConfigurationUpdateHandler(ConfigurationUpdateHandler handler);
    bool hasConfigurationUpdateHandler() const { return static_cast<bool>(updateHandler_); }
    void setNeedsUpdateConfiguration();

    // Titles of buttons without a configuration.
    void setTitleForState(std::optional<std::string> title, UIControlState state);
    std::optional<std::string> titleForState(UIControlState state) const;
    // What the button shows now: the configuration's title, else the title for its state.
    std::optional<std::string> currentTitle() const;

    UIButtonRole role() const { return role_; }
    void setRole(UIButtonRole role) { role_ = role; }

    std::shared_ptr<UIMenu> menu() const { return menu_; }
    void setMenu(std::shared_ptr<UIMenu> menu) { menu_ = std::move(menu); }
    bool showsMenuAsPrimaryAction() const { return showsMenu_; }
    void setShowsMenuAsPrimaryAction(bool shows) { showsMenu_ = shows; }

    // A tap: opens the menu in the window when it is the primary action, else sends actions.
    bool performPrimaryAction() override;

    static UIAppearance& appearance();

protected:
    void stateDidChange() override;
    UIAppearance* classAppearance() const override { return &appearance(); }

private:
    std::optional<UIButtonConfiguration> configuration_;
    ConfigurationUpdateHandler updateHandler_;
    std::map<UIControlState, std::string> titles_;
    std::shared_ptr<UIMenu> menu_;
    bool showsMenu_ = false;
    UIButtonRole role_ = UIButtonRoleNormal;
};

} // namespace quorvex
