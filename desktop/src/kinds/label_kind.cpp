/*
 * Shows a UILabel as a GTK label: its attributed text becomes Pango markup, and its alignment,
 * line limit and colour become label properties and a style class. Whether the text can be
 * selected comes from the mirror, which the window switches while it updates a card.
 */
#include "kinds/kinds.hpp"
#include "mirror.hpp"
#include "platform/ui_label.hpp"
#include "text_markup.hpp"

namespace quorvex {

namespace {

GtkWidget* make(UIView& /*view*/, Mirror& /*mirror*/) {
    GtkWidget* label = gtk_label_new(nullptr);
    // Breaks between words where it can and inside one where it must, as with a very long number.
    gtk_label_set_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    return label;
}

float xAlignment(NSTextAlignment alignment) {
    switch (alignment) {
    case NSTextAlignmentCenter:
        return 0.5F;
    case NSTextAlignmentRight:
        return 1.0F;
    case NSTextAlignmentLeft:
        break;
    }
    return 0.0F;
}

void update(UIView& view, GtkWidget* widget, Mirror& mirror) {
    auto& label = static_cast<UILabel&>(view);
    GtkLabel* gtkLabel = GTK_LABEL(widget);
    const auto attributed = label.attributedText();
    const std::string markup =
        attributed ? attributedMarkup(*attributed, label.font(), mirror.style()) : std::string();
    // Left alone when unchanged, so a sync does not disturb text the user has selected.
    if (const char* shown = gtk_label_get_label(gtkLabel); markup != shown) {
        gtk_label_set_markup(gtkLabel, markup.c_str());
    }
    // Long numbers and sentences wrap rather than widen the window.
    gtk_label_set_wrap(gtkLabel, true);
    gtk_label_set_xalign(gtkLabel, xAlignment(label.textAlignment()));
    gtk_label_set_justify(gtkLabel, label.textAlignment() == NSTextAlignmentCenter
                                        ? GTK_JUSTIFY_CENTER
                                        : GTK_JUSTIFY_LEFT);
    // GTK applies a line limit only to a label that both wraps and ellipsizes, so the two are set
    // together.
    if (label.numberOfLines() == 1) {
        gtk_label_set_ellipsize(gtkLabel, PANGO_ELLIPSIZE_END);
        gtk_label_set_lines(gtkLabel, 1);
    }
    if (gtk_label_get_selectable(gtkLabel) != mirror.selectableText()) {
        gtk_label_set_selectable(gtkLabel, mirror.selectableText());
    }
    // A label without a colour of its own gets no colour class.
    setSlotClass(widget, "qv-text",
                 label.textColor()
                     ? mirror.theme().classFor(*label.textColor(), ThemeCss::Use::text)
                     : "");
}

} // namespace

const WidgetKind kLabelKind{"label", isKindOf<UILabel>, make, update};

} // namespace quorvex
