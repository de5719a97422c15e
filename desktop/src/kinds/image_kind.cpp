/*
 * Mirrors an image view as a GTK image: the image's symbol becomes an icon name and the view's
 * tint becomes a theme class.
 */
#include "kinds/kinds.hpp"
#include "mirror.hpp"
#include "platform/ui_image_view.hpp"
#include "symbol_icons.hpp"

namespace quorvex {

namespace {

GtkWidget* make(UIView& /*view*/, Mirror& /*mirror*/) {
    return gtk_image_new();
}

void update(UIView& view, GtkWidget* widget, Mirror& mirror) {
    auto& imageView = static_cast<UIImageView&>(view);
    const auto image = imageView.image();
    if (image && image->symbolName()) {
        gtk_image_set_from_icon_name(GTK_IMAGE(widget), iconForSymbol(*image->symbolName()));
    } else {
        // An image without a symbol name is cleared too, so an icon from an earlier update does
        // not stay on.
        gtk_image_clear(GTK_IMAGE(widget));
    }
    gtk_image_set_pixel_size(GTK_IMAGE(widget), 20);
    setSlotClass(widget, "qv-tint",
                 mirror.theme().classFor(imageView.effectiveTintColor(), ThemeCss::Use::icon));
}

} // namespace

const WidgetKind kImageKind{"image", isKindOf<UIImageView>, make, update};

} // namespace quorvex
