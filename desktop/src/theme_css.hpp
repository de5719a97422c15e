#pragma once

#include "platform/ui_color.hpp"

#include <gtk/gtk.h>
#include <set>
#include <string>

namespace quorvex {

// The toolkit's colours as CSS classes: each colour gets its light value, and its dark value
// under a window in the dark style (class "qv-dark"). Rules are added as colours are first met.
// Text in a colour (a label's, a flat button's or a bar item's tint) takes its legible
// variant; icons, fills and backgrounds keep the colour.
class ThemeCss {
public:
    enum class Use { text, tint, icon, fill, background };

    ThemeCss();
    ~ThemeCss();
    ThemeCss(const ThemeCss&) = delete;
    ThemeCss& operator=(const ThemeCss&) = delete;

    std::string classFor(const UIColor& color, Use use);

private:
    GtkCssProvider* colors_;
    GtkCssProvider* base_;
    std::string rules_;
    std::set<std::string> known_;
};

// Swaps the CSS class a widget carries under `slot` for `cssClass` (empty: none).
void setSlotClass(GtkWidget* widget, const char* slot, const std::string& cssClass);

} // namespace quorvex
