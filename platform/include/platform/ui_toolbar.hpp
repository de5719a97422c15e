#pragma once

#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_view.hpp"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvex {

enum UIBarPosition {
    UIBarPositionAny = 0,
    UIBarPositionBottom = 1,
    UIBarPositionTop = 2,
    UIBarPositionTopAttached = 3
};
enum UIBarMetrics { UIBarMetricsDefault = 0, UIBarMetricsCompact = 1 };

// A bar of items at the bottom of a screen. An empty background and shadow image make it
// transparent.
class UIToolbar : public UIView {
public:
    using UIView::UIView;

    const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) {
        items_ = std::move(items);
    }

    void setBackgroundImageForToolbarPositionBarMetrics(std::optional<UIImage> image,
                                                        UIBarPosition position,
                                                        UIBarMetrics metrics);
    std::optional<UIImage> backgroundImageForToolbarPositionBarMetrics(UIBarPosition position,
                                                                       UIBarMetrics metrics) const;
    void setShadowImageForToolbarPosition(std::optional<UIImage> image, UIBarPosition position);
    std::optional<UIImage> shadowImageForToolbarPosition(UIBarPosition position) const;
    // Both the background (any position, default metrics) and the shadow (any position) are
    // set to empty images.
    bool isTransparent() const;

private:
    std::vector<std::shared_ptr<UIBarButtonItem>> items_;
    std::map<std::pair<UIBarPosition, UIBarMetrics>, UIImage> backgrounds_;
    std::map<UIBarPosition, UIImage> shadows_;
};

} // namespace quorvex
