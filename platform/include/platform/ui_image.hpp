/*
 * Describes an image as a plain value, an optional symbol name plus an optional weight and no
 * pixel data, so copies are independent and equality compares just those two parts.
 */
#pragma once

#include <optional>
#include <string>

namespace quorvex {

enum UIImageSymbolWeight {
    UIImageSymbolWeightUnspecified,
    UIImageSymbolWeightRegular,
    UIImageSymbolWeightSemibold,
    UIImageSymbolWeightBold,
};

struct UIImageSymbolConfiguration {
    UIImageSymbolWeight weight = UIImageSymbolWeightUnspecified;
    static UIImageSymbolConfiguration configurationWithWeight(UIImageSymbolWeight weight) {
        // Braces fill members in declaration order, so weight has to stay the first one.
        return UIImageSymbolConfiguration{weight};
    }
    friend bool operator==(const UIImageSymbolConfiguration&,
                           const UIImageSymbolConfiguration&) = default;
};

// An image: a system symbol by name (the front end draws a glyph for it), or empty.
class UIImage {
public:
    UIImage() = default; // an image with no content
    // The optional result is separate from emptiness: nullopt means no image, while a
    // default-constructed UIImage is an image without a symbol.
    static std::optional<UIImage> systemImageNamed(const std::string& name);
    static std::optional<UIImage>
    systemImageNamedWithConfiguration(const std::string& name,
                                      const UIImageSymbolConfiguration& configuration);

    bool isEmpty() const { return !symbolName_; }
    const std::optional<std::string>& symbolName() const { return symbolName_; }
    const std::optional<UIImageSymbolConfiguration>& symbolConfiguration() const {
        return configuration_;
    }
    // A missing configuration differs from one with unspecified weight, so two images of the same
    // symbol can compare unequal.
    friend bool operator==(const UIImage&, const UIImage&) = default;

private:
    std::optional<std::string> symbolName_;
    std::optional<UIImageSymbolConfiguration> configuration_;
};

} // namespace quorvex
