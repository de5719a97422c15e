/*
 * Keeps a busy indicator's visibility in step with its animation: it starts hidden, and while
 * hidesWhenStopped_ is set, starting shows it and stopping hides it.
 */
#include "platform/ui_activity_indicator_view.hpp"

namespace quorvex {

UIActivityIndicatorView::UIActivityIndicatorView() {
    setHidden(true);
}

UIActivityIndicatorView::UIActivityIndicatorView(const NSCoder& coder) : UIView(coder) {
    setHidden(true);
}

void UIActivityIndicatorView::startAnimating() {
    animating_ = true;
    if (hidesWhenStopped_) {
        setHidden(false);
    }
}

void UIActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) {
        setHidden(true);
    }
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // Only a stopped indicator is hidden at once; a running one waits for stopAnimating.
    if (hides && !animating_) {
        setHidden(true);
    }
}

} // namespace quorvex
