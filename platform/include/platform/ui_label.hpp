#pragma once

#include "platform/attributed_string.hpp"
#include "platform/ui_view.hpp"

#include <optional>
#include <string>

namespace quorvex {

enum NSTextAlignment { NSTextAlignmentLeft, NSTextAlignmentCenter, NSTextAlignmentRight };

// Read-only text, plain or attributed. Setting one form replaces the other: plain text reads
// back as one run in the label's font and colour, attributed text reads back as its string.
class UILabel : public UIView {
public:
    using UIView::UIView;

    std::optional<std::string> text() const { return text_; }
    void setText(std::optional<std::string> text);
    std::optional<NSAttributedString> attributedText() const;
    void setAttributedText(std::optional<NSAttributedString> text);
    // True when the text was last set as attributed text.
    bool hasAttributedText() const { return attributed_.has_value(); }

    UIFont font() const { return font_; }
    void setFont(const UIFont& font) { font_ = font; }
    std::optional<UIColor> textColor() const { return textColor_; }
    void setTextColor(std::optional<UIColor> color) { textColor_ = std::move(color); }
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
    // 0 means as many lines as the text needs.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) { numberOfLines_ = lines; }

private:
    std::optional<std::string> text_;
    std::optional<NSAttributedString> attributed_;
    UIFont font_ = UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
    std::optional<UIColor> textColor_;
    NSTextAlignment alignment_ = NSTextAlignmentLeft;
    int numberOfLines_ = 1;
};

} // namespace quorvex
