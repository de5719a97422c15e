#pragma once

#include "platform/ui_image.hpp"
#include "platform/ui_view.hpp"

#include <optional>

namespace quorvex {

// Shows an image, drawn in the view's tint colour when the image is a symbol.
class UIImageView : public UIView {
public:
    using UIView::UIView;

    std::optional<UIImage> image() const { return image_; }
    void setImage(std::optional<UIImage> image) { image_ = std::move(image); }

private:
    std::optional<UIImage> image_;
};

} // namespace quorvex
