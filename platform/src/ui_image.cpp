/*
 * Makes symbol images by name; the configured variant goes through the plain lookup, so both
 * refuse an empty name alike.
 */
#include "platform/ui_image.hpp"

namespace quorvex {

std::optional<UIImage> UIImage::systemImageNamed(const std::string& name) {
    // Emptiness is the only check made here; any other name yields an image.
    if (name.empty()) {
        return std::nullopt;
    }
    UIImage image;
    image.symbolName_ = name;
    return image;
}

std::optional<UIImage>
UIImage::systemImageNamedWithConfiguration(const std::string& name,
                                           const UIImageSymbolConfiguration& configuration) {
    auto image = systemImageNamed(name);
    if (image) {
        image->configuration_ = configuration;
    }
    return image;
}

} // namespace quorvex
