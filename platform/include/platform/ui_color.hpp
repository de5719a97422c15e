#pragma once

#include <cstdint>
#include <string>

namespace quorvex {

// Light or dark, as the user's system is set.
enum UIUserInterfaceStyle { UIUserInterfaceStyleLight = 1, UIUserInterfaceStyleDark = 2 };

struct RGBColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

// A named colour with a light and a dark value. The system colours follow the platform's two
// palettes; a drawing layer resolves them with the interface style it runs in.
class UIColor {
public:
    UIColor(std::string name, RGBColor light, RGBColor dark);

    static UIColor systemGreenColor();
    static UIColor systemPurpleColor();
    static UIColor systemTealColor();
    static UIColor systemBlueColor();
    static UIColor systemOrangeColor();
    static UIColor systemRedColor();
    static UIColor systemGrayColor();
    static UIColor labelColor();
    static UIColor secondaryLabelColor();
    static UIColor systemBackgroundColor();
    static UIColor whiteColor();
    static UIColor blackColor();

    const std::string& name() const { return name_; }
    RGBColor light() const { return light_; }
    RGBColor dark() const { return dark_; }
    RGBColor resolvedColor(UIUserInterfaceStyle style) const;

    friend bool operator==(const UIColor&, const UIColor&) = default;

private:
    std::string name_;
    RGBColor light_;
    RGBColor dark_;
};

} // namespace quorvex
