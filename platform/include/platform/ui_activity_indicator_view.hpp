#pragma once

#include "platform/ui_view.hpp"

namespace quorvex {

// The busy spinner. With hidesWhenStopped (the default) it is hidden while stopped.
class UIActivityIndicatorView : public UIView {
public:
    UIActivityIndicatorView();
    explicit UIActivityIndicatorView(const NSCoder& coder);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

private:
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

} // namespace quorvex
