/*
 * Builds fonts either from a text style, which fixes both point size and weight, or from an
 * explicit size and weight that carry no style.
 */
#include "platform/ui_font.hpp"

namespace quorvex {

namespace {

// Point sizes of the preferred fonts at the default text size.
double pointSizeOfTextStyle(UIFontTextStyle style) {
    switch (style) {
    case UIFontTextStyleBody:
    case UIFontTextStyleHeadline:
        return 17;
    case UIFontTextStyleTitle1:
        return 28;
    case UIFontTextStyleLargeTitle:
        return 34;
    case UIFontTextStyleCaption1:
        return 12;
    }
    // A style with no case above gets the body size, so every input yields a usable size.
    return 17;
}

} // namespace

UIFont UIFont::preferredFontForTextStyle(UIFontTextStyle style) {
    const UIFontWeight weight =
        style == UIFontTextStyleHeadline ? UIFontWeightSemibold : UIFontWeightRegular;
    return UIFont(pointSizeOfTextStyle(style), weight, style);
}

UIFont UIFont::systemFontOfSizeWeight(double pointSize, UIFontWeight weight) {
    return UIFont(pointSize, weight, std::nullopt);
}

} // namespace quorvex
