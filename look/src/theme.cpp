/*
 * Applies a screen's accent colour, detects screenshot mode and retitles configured buttons. The
 * colour goes into appearance proxies shared by the whole application, so the latest applyTheme
 * call decides it for all screens. Button titles are instead kept per button, in an update handler
 * that owns copies of its title and font.
 */
#include "look/theme.hpp"

#include "platform/ns_process_info.hpp"
#include "platform/ui_alert_controller.hpp"
#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "platform/ui_switch.hpp"
#include "platform/ui_toolbar.hpp"

#include <algorithm>

namespace quorvex {

void applyTheme(UIViewController& screen, const UIColor& color) {
    // In UIKit, proxies affect views as they enter a window, so a bar already shown is tinted
    // directly.
    if (const auto navigation = screen.navigationController()) {
        navigation->navigationBar()->setTintColor(color);
    }
    UINavigationBar::appearance().setTintColor(color);
    UIView::appearanceWhenContainedInInstancesOfClasses({typeid(UIAlertController)})
        .setTintColor(color);
    UIView::appearanceWhenContainedInInstancesOfClasses({typeid(UIToolbar)}).setTintColor(color);
    UIButton::appearance().setTintColor(color);
    UISwitch::appearance().setOnTintColor(color);
    NSTextAttributes titleAttributes;
    titleAttributes.foregroundColor = color;
    for (const UIControlState state : {UIControlStateApplication, UIControlStateHighlighted,
                                       UIControlStateNormal, UIControlStateSelected}) {
        UIBarButtonItem::appearance().setTitleTextAttributesForState(titleAttributes, state);
    }
}

bool isScreenshotMode() {
    const auto arguments = NSProcessInfo::processInfo().arguments();
    return std::find(arguments.begin(), arguments.end(), kScreenshotsArgument) != arguments.end();
}

void setButtonTitle(const std::string& title, UIButton& button) {
    // The interface file gives these buttons a configured attributed title; a button without
    // one still gets the title, in the large-title font, rather than failing.
    const auto configuration = button.configuration();
    // Stays empty without a configuration, without an attributed title, with an empty title or
    // with one that names no font.
    std::optional<UIFont> font;
    if (configuration && configuration->attributedTitle) {
        if (const auto attributes = configuration->attributedTitle->attributesAtIndex(0)) {
            font = attributes->font;
        }
    }
    // The font is settled before the handler is installed, so later updates need not look it up
    // again.
    const UIFont titleFont =
        font.value_or(UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle));
    button.setConfigurationUpdateHandler([title, titleFont](UIButton& updated) {
        // Starting from the button's current configuration keeps its other settings; only the
        // attributed title is replaced, with attributes that carry just the font.
        auto updatedConfiguration =
            updated.configuration().value_or(UIButtonConfiguration::plainButtonConfiguration());
        NSTextAttributes attributes;
        attributes.font = titleFont;
        updatedConfiguration.attributedTitle = NSAttributedString(title, attributes);
        updated.setConfiguration(updatedConfiguration);
    });
}

} // namespace quorvex
