#pragma once

#include "platform/ui_text_field.hpp"

#include <memory>

namespace quorvex {

// The number entry field: borderless, with a one-point line in the label colour along its
// bottom edge, which the field asks front ends to draw as its bottom border. Only a field
// loaded from the interface file gets the line (awakeFromNib).
class MyTextField : public UITextField {
public:
    explicit MyTextField(CGRect frame);         // initWithFrame:
    explicit MyTextField(const NSCoder& coder); // initWithCoder:

    void awakeFromNib() override;

    std::shared_ptr<UIView> bottomBorder() const { return bottomBorder_; }

private:
    std::shared_ptr<UIView> bottomBorder_;
};

} // namespace quorvex
