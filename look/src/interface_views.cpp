/*
 * Builds stacks, labels and buttons through the coder constructor and sets them up before handing
 * them over; adding them to a scene is left to the caller.
 */
#include "look/interface_views.hpp"

namespace quorvex {

std::shared_ptr<UIView> makeStackView(int spacing, LayoutAlignment alignment) {
    auto stack = makeInterfaceView<UIView>();
    ViewLayout layout;
    layout.axis = LayoutAxis::vertical;
    layout.spacing = spacing;
    layout.alignment = alignment;
    stack->setLayout(layout);
    return stack;
}

std::shared_ptr<UILabel> makeInterfaceLabel(std::optional<std::string> text,
                                            NSTextAlignment alignment) {
    auto label = makeInterfaceView<UILabel>();
    label->setText(std::move(text));
    label->setTextAlignment(alignment);
    // Zero means no line limit, so long text wraps instead of being cut off.
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<UIButton> makeConfiguredButton(const std::string& title,
                                               UIButtonConfiguration configuration,
                                               const UIFont& font) {
    // The font is stored in the title's attributes because setButtonTitle later reads it back from
    // there.
    NSTextAttributes attributes;
    attributes.font = font;
    configuration.attributedTitle = NSAttributedString(title, attributes);
    auto button = makeInterfaceView<UIButton>();
    button->setConfiguration(std::move(configuration));
    return button;
}

} // namespace quorvex
