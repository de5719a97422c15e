/*
 * Gives the entry field its underline in two stages: both constructors create a plain view, and
 * loading from the interface file replaces it with the styled, constrained line.
 */
#include "look/my_text_field.hpp"

#include "platform/layout_constraint.hpp"

namespace quorvex {

// Starting with a view keeps bottomBorder() from returning null before awakeFromNib runs.
MyTextField::MyTextField(CGRect frame)
    : UITextField(frame), bottomBorder_(std::make_shared<UIView>()) {}

MyTextField::MyTextField(const NSCoder& coder)
    : UITextField(coder), bottomBorder_(std::make_shared<UIView>()) {}

void MyTextField::awakeFromNib() {
    UITextField::awakeFromNib();
    const UIColor lineColor = UIColor::labelColor();
    setBorderStyle(UITextBorderStyleNone);
    setTranslatesAutoresizingMaskIntoConstraints(false);

    bottomBorder_ = std::make_shared<UIView>(CGRectZero);
    bottomBorder_->setBackgroundColor(lineColor);
    bottomBorder_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The line joins the field before the constraints below tie the two together.
    addSubview(bottomBorder_);
    setBottomBorderView(bottomBorder_);

    // Three edges and a fixed height determine the line's frame fully, so it follows the field's
    // width.
    bottomBorder_->bottomAnchor().constraintEqualToAnchor(bottomAnchor())->setActive(true);
    bottomBorder_->leftAnchor().constraintEqualToAnchor(leftAnchor())->setActive(true);
    bottomBorder_->rightAnchor().constraintEqualToAnchor(rightAnchor())->setActive(true);
    bottomBorder_->heightAnchor().constraintEqualToConstant(1.0)->setActive(true);

    setTextColor(lineColor);
}

} // namespace quorvex
