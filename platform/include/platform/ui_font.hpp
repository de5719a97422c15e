#pragma once

#include <optional>

namespace quorvex {

// The text styles of the system's preferred fonts.
enum UIFontTextStyle {
    UIFontTextStyleBody,
    UIFontTextStyleHeadline,
    UIFontTextStyleTitle1,
    UIFontTextStyleLargeTitle,
    UIFontTextStyleCaption1,
};

// Font weights on the toolkit's scale (regular is 0).
using UIFontWeight = double;
inline constexpr UIFontWeight UIFontWeightRegular = 0.0;
inline constexpr UIFontWeight UIFontWeightMedium = 0.23;
inline constexpr UIFontWeight UIFontWeightSemibold = 0.3;
inline constexpr UIFontWeight UIFontWeightBold = 0.4;

// The system font at a size and weight, or the preferred font of a text style.
class UIFont {
public:
    static UIFont preferredFontForTextStyle(UIFontTextStyle style);
    static UIFont systemFontOfSizeWeight(double pointSize, UIFontWeight weight);

    double pointSize() const { return pointSize_; }
    UIFontWeight weight() const { return weight_; }
    // The style the font was asked for with, when it is a preferred font.
    std::optional<UIFontTextStyle> textStyle() const { return textStyle_; }
    // Semibold or heavier: drawn bold where only bold or plain exist.
    bool isBold() const { return weight_ >= UIFontWeightSemibold; }

    friend bool operator==(const UIFont&, const UIFont&) = default;

private:
    UIFont(double pointSize, UIFontWeight weight, std::optional<UIFontTextStyle> textStyle)
        : pointSize_(pointSize), weight_(weight), textStyle_(textStyle) {}

    double pointSize_;
    UIFontWeight weight_;
    std::optional<UIFontTextStyle> textStyle_;
};

} // namespace quorvex
