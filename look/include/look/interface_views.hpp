#pragma once

#include "platform/ui_button.hpp"
#include "platform/ui_font.hpp"
#include "platform/ui_label.hpp"
#include "platform/ui_view.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quorvex {

// The pieces the scenes of the interface file "Main" are built from.

// A view as the interface file makes it: through the coder constructor, so the toolkit calls
// its awakeFromNib once the scene is loaded and connected.
template <class View>
std::shared_ptr<View> makeInterfaceView() {
    return std::make_shared<View>(NSCoder{});
}

// A stack of subviews, top to bottom, `spacing` standard gaps apart: the layout of every scene.
std::shared_ptr<UIView> makeStackView(int spacing, LayoutAlignment alignment);

// A label with as many lines as its text needs.
std::shared_ptr<UILabel> makeInterfaceLabel(std::optional<std::string> text,
                                            NSTextAlignment alignment);

// A button whose look comes from a configuration with an attributed title in `font`, so that
// its title can later be replaced in the same font (setButtonTitle).
std::shared_ptr<UIButton> makeConfiguredButton(const std::string& title,
                                               UIButtonConfiguration configuration,
                                               const UIFont& font);

} // namespace quorvex
