/*
 * Composes result labels from title and value blocks, each appended as two runs with their own
 * attributes. The title run sets no colour, leaving that to the view that draws it.
 */
#include "look/result_text.hpp"

namespace quorvex {

namespace {

constexpr double kValuePointSize = 32;

} // namespace

NSMutableAttributedString makeResultText(const std::string& title, const std::string& value,
                                         const UIColor& color) {
    NSTextAttributes titleAttributes;
    titleAttributes.font = UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
    NSTextAttributes valueAttributes;
    valueAttributes.font = UIFont::systemFontOfSizeWeight(kValuePointSize, UIFontWeightSemibold);
    valueAttributes.foregroundColor = color;

    NSMutableAttributedString text;
    text.appendAttributedString(NSAttributedString("\n\n" + title + "\n", titleAttributes));
    text.appendAttributedString(NSAttributedString(value + "\n", valueAttributes));
    return text;
}

// For 91 and 7 the blocks read "Value:" 91, "Prime:" No and "Factor:" 7. Each value's line feed
// and the next title's two leave two empty lines between blocks.
NSMutableAttributedString compositeResultText(Number number, Number divisor, const UIColor& color) {
    NSMutableAttributedString text = makeResultText("Value:", std::to_string(number), color);
    text.appendAttributedString(makeResultText("Prime:", "No", color));
    text.appendAttributedString(makeResultText("Factor:", std::to_string(divisor), color));
    return text;
}

} // namespace quorvex
