#pragma once

#include "platform/ui_control.hpp"

namespace quorvex {

// An on/off control; the application only colours it through its appearance proxy.
class UISwitch : public UIControl {
public:
    using UIControl::UIControl;

    bool isOn() const { return on_; }
    void setOn(bool on) { on_ = on; }
    std::optional<UIColor> onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::optional<UIColor> color) { onTintColor_ = std::move(color); }

    static UIAppearance& appearance();

protected:
    UIAppearance* classAppearance() const override { return &appearance(); }

private:
    bool on_ = false;
    std::optional<UIColor> onTintColor_;
};

} // namespace quorvex
