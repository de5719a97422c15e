/*
 * Shows a voice shortcut button as two labels, the phrase to say and a command to run. make builds
 * them empty, and update fills them from the shortcut's user activity and the mirror's options.
 */
#include "kinds/kinds.hpp"
#include "mirror.hpp"
#include "platform/voice_shortcuts.hpp"

namespace quorvex {

namespace {

// The phrase comes first and the command second; update finds them by that order.
GtkWidget* make(UIView& /*view*/, Mirror& /*mirror*/) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    GtkWidget* phrase = gtk_label_new(nullptr);
    gtk_widget_add_css_class(phrase, "title-3");
    gtk_label_set_wrap(GTK_LABEL(phrase), true);
    gtk_label_set_justify(GTK_LABEL(phrase), GTK_JUSTIFY_CENTER);
    GtkWidget* command = gtk_label_new(nullptr);
    gtk_widget_add_css_class(command, "monospace");
    // Lets the user select the command and copy it.
    gtk_label_set_selectable(GTK_LABEL(command), true);
    gtk_label_set_wrap(GTK_LABEL(command), true);
    // A command can hold long runs without spaces, so it may break at any character.
    gtk_label_set_wrap_mode(GTK_LABEL(command), PANGO_WRAP_CHAR);
    // A command is copied as it reads: no hyphen where it wraps.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(false));
    gtk_label_set_attributes(GTK_LABEL(command), attributes);
    // The label keeps its own reference to the list.
    pango_attr_list_unref(attributes);
    gtk_box_append(GTK_BOX(box), phrase);
    gtk_box_append(GTK_BOX(box), command);
    return box;
}

// No voice assistant runs here: the sheet shows the shortcut's phrase and the command that
// continues its activity, which a desktop's own shortcuts can run.
void update(UIView& view, GtkWidget* widget, Mirror& mirror) {
    const auto& button = static_cast<INUIAddVoiceShortcutButton&>(view);
    GtkWidget* phrase = gtk_widget_get_first_child(widget);
    GtkWidget* command = gtk_widget_get_next_sibling(phrase);
    const auto shortcut = button.shortcut();
    // A missing shortcut gives a null activity, and both texts below are then empty.
    const auto activity = shortcut ? shortcut->userActivity() : nullptr;
    // The suggested phrase wins, then the activity's title, then nothing.
    const std::string said =
        activity ? activity->suggestedInvocationPhrase().value_or(activity->title().value_or(""))
                 : "";
    // The function in the options may be unset, so it is tested before the call.
    const std::string continues =
        activity && mirror.options().continueActivityCommand
            ? mirror.options().continueActivityCommand(activity->activityType())
            : "";
    gtk_label_set_text(GTK_LABEL(phrase), ("\u201c" + said + "\u201d").c_str());
    gtk_label_set_text(GTK_LABEL(command), continues.c_str());
    // Without a command the second label is hidden and leaves no gap.
    gtk_widget_set_visible(command, !continues.empty());
}

} // namespace

const WidgetKind kVoiceShortcutButtonKind{"voice shortcut button",
                                          isKindOf<INUIAddVoiceShortcutButton>, make, update};

} // namespace quorvex
