/*
 * Keeps a label's plain and attributed text in step: setting either replaces both, and reading
 * attributed text falls back to the plain text in the label's font and colour.
 */
#include "platform/ui_label.hpp"

namespace quorvex {

void UILabel::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    attributed_.reset();
}

std::optional<NSAttributedString> UILabel::attributedText() const {
    if (attributed_) {
        return attributed_;
    }
    if (!text_) {
        return std::nullopt;
    }
    return NSAttributedString(*text_, NSTextAttributes{font_, textColor_});
}

void UILabel::setAttributedText(std::optional<NSAttributedString> text) {
    text_ = text ? std::optional<std::string>(text->string()) : std::nullopt;
    attributed_ = std::move(text);
}

} // namespace quorvex
