/*
 * Stores toolbar backgrounds by position and metrics, and shadows by position alone. Setting no
 * image erases the entry, so a lookup can tell an image that was never set from an empty one that
 * was set on purpose. The transparency test depends on that difference.
 */
#include "platform/ui_toolbar.hpp"

namespace quorvex {

void UIToolbar::setBackgroundImageForToolbarPositionBarMetrics(std::optional<UIImage> image,
                                                               UIBarPosition position,
                                                               UIBarMetrics metrics) {
    if (image) {
        backgrounds_[{position, metrics}] = *image;
    } else {
        backgrounds_.erase({position, metrics});
    }
}

std::optional<UIImage>
UIToolbar::backgroundImageForToolbarPositionBarMetrics(UIBarPosition position,
                                                       UIBarMetrics metrics) const {
    const auto found = backgrounds_.find({position, metrics});
    if (found == backgrounds_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void UIToolbar::setShadowImageForToolbarPosition(std::optional<UIImage> image,
                                                 UIBarPosition position) {
    if (image) {
        shadows_[position] = *image;
    } else {
        shadows_.erase(position);
    }
}

std::optional<UIImage> UIToolbar::shadowImageForToolbarPosition(UIBarPosition position) const {
    const auto found = shadows_.find(position);
    if (found == shadows_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool UIToolbar::isTransparent() const {
    const auto background =
        backgroundImageForToolbarPositionBarMetrics(UIBarPositionAny, UIBarMetricsDefault);
    const auto shadow = shadowImageForToolbarPosition(UIBarPositionAny);
    // Both images must be set and both empty. Setting only an empty background isn't enough,
    // because a missing shadow counts as not transparent.
    return background && background->isEmpty() && shadow && shadow->isEmpty();
}

} // namespace quorvex
