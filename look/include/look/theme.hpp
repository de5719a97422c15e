#pragma once

#include "platform/ui_button.hpp"
#include "platform/ui_color.hpp"
#include "platform/ui_view_controller.hpp"

#include <string>

namespace quorvex {

// The launch argument that switches screenshot mode on.
inline constexpr const char* kScreenshotsArgument = "--quorvexScreenshots";

// Pushes a screen's accent colour into the shared appearance: its navigation bar (when it
// has a navigation controller), then the proxies of navigation bars, views in alerts, views
// in toolbars, buttons, switches (on tint) and bar button item titles (application,
// highlighted, normal and selected states, in that order).
void applyTheme(UIViewController& screen, const UIColor& color);

// True when a launch argument is exactly "--quorvexScreenshots"; read afresh each time.
bool isScreenshotMode();

// Gives a configured button a new title in the font its configured title already has
// (the large-title font when it has none), kept across state changes by an update handler.
// The button must have a configuration with an attributed title.
void setButtonTitle(const std::string& title, UIButton& button);

} // namespace quorvex
