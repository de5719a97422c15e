#pragma once

#include "platform/ui_button.hpp"
#include "platform/ui_label.hpp"

#include <functional>
#include <memory>
#include <string>

namespace quorvex {

// Views of the sheets the toolkit draws itself (alerts, share sheet, mail, voice shortcuts).
std::shared_ptr<UILabel> makeSheetLabel(const std::string& text, const UIFont& font);

// A button whose tap calls `action` with its owner while the owner exists.
template <class Owner>
std::shared_ptr<UIButton> makeSheetButton(const std::string& title,
                                          const std::shared_ptr<Owner>& owner,
                                          std::function<void(Owner&)> action) {
    auto button = std::make_shared<UIButton>();
    button->setTitleForState(title, UIControlStateNormal);
    button->addTargetAction(TargetAction(owner,
                                         [action](NSObject& target, const TargetAction::Sender&) {
                                             action(static_cast<Owner&>(target));
                                         }),
                            UIControlEventTouchUpInside);
    return button;
}

// A vertical stack with one line between its parts, as sheets are laid out.
std::shared_ptr<UIView> makeSheetView();
// A horizontal row of buttons.
std::shared_ptr<UIView> makeButtonRow();

// Empties a sheet's view before it is filled again.
void removeSubviews(UIView& view);

} // namespace quorvex
