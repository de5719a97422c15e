/*
 * Draws the share sheet as a GTK card and carries the user's choices back to its controller.
 * makeShareSheet builds the fixed frame once, and updateShareSheet fills it from the controller at
 * each pass, finding its parts through the SheetState kept on the card. Button handlers call the
 * controller and then ask the mirror for a new pass, which shows the result. When the sheet
 * reaches the stage of naming a file, the pass opens the file chooser, whose answer comes back
 * through pathChosen.
 */
#include "layers/layers.hpp"
#include "mirror.hpp"
#include "platform/ui_text_field.hpp"

#include <string>
#include <vector>

namespace quorvex {

namespace {

// The widgets here belong to the card; the pointers are good as long as the card lives.
struct SheetState {
    GtkWidget* activities = nullptr;
    GtkWidget* notice = nullptr;
    // The types the present buttons were made for, in order.
    std::vector<UIActivityType> shownTypes;
    // True from the opening of the chooser until its answer, so that passes in between do not open
    // a second one.
    bool choosingPath = false;
};

// Like Handle, with the activity's type added: the sheet is held weakly, so a button does not keep
// it alive.
struct ActivityChoice {
    Mirror* mirror;
    std::weak_ptr<UIActivityViewController> sheet;
    UIActivityType type;
};

const char* iconOf(const UIActivityType& type) {
    if (type == UIActivityTypeCopyToPasteboard) {
        return "edit-copy-symbolic";
    }
    if (type == UIActivityTypeSaveToFile) {
        return "document-save-symbolic";
    }
    return "mail-send-symbolic";
}

void chosen(GtkButton* /*button*/, ActivityChoice* choice) {
    if (const auto sheet = choice->sheet.lock()) {
        sheet->performActivity(choice->type);
    }
    choice->mirror->requestSync();
}

void cancelled(GtkButton* /*button*/, Handle<UIActivityViewController>* handle) {
    if (const auto sheet = handle->object.lock()) {
        sheet->cancel();
    }
    handle->mirror->requestSync();
}

GtkWidget* activityButton(const UIActivityViewController::Activity& activity,
                          UIActivityViewController& sheet, Mirror& mirror) {
    GtkWidget* content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_box_append(GTK_BOX(content), gtk_image_new_from_icon_name(iconOf(activity.type)));
    GtkWidget* label = gtk_label_new(activity.title.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_box_append(GTK_BOX(content), label);
    GtkWidget* button = gtk_button_new();
    gtk_button_set_child(GTK_BUTTON(button), content);
    // The choice is freed with the signal connection, which ends with the button at the latest.
    g_signal_connect_data(
        button, "clicked", G_CALLBACK(chosen),
        new ActivityChoice{&mirror, sheet.sharedAs<UIActivityViewController>(), activity.type},
        [](gpointer data, GClosure*) { delete static_cast<ActivityChoice*>(data); },
        GConnectFlags(0));
    return button;
}

// The file chooser answered: the path goes into the sheet's field and the sheet saves there.
// The chooser has asked already whether to replace a file that is there.
void pathChosen(Mirror& mirror, const std::weak_ptr<UIActivityViewController>& weakSheet,
                const std::optional<std::string>& path) {
    const auto sheet = weakSheet.lock();
    // The sheet may have gone or moved to another stage while the chooser was open; a late answer
    // is then dropped and nothing is saved.
    if (!sheet || sheet->stage() != UIActivityViewController::Stage::namingFile) {
        return;
    }
    // No path means that the chooser was closed without a choice.
    if (!path) {
        sheet->cancel();
    } else {
        sheet->pathField()->setText(*path);
        sheet->save();
        // save() can stop to ask about an existing file. The question is answered at once, as the
        // user would otherwise be asked twice.
        if (sheet->stage() == UIActivityViewController::Stage::confirmingReplace) {
            sheet->replace();
        }
    }
    mirror.requestSync();
}

} // namespace

GtkWidget* makeShareSheet(UIActivityViewController& sheet, Mirror& mirror) {
    GtkWidget* card = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    // Creates the state. updateShareSheet needs a card made here, since with a fresh state it
    // would find no widgets to fill.
    auto& state = objectData<SheetState>(card, "qv-sheet");
    GtkWidget* heading = gtk_label_new("Share");
    gtk_widget_add_css_class(heading, "title-3");
    gtk_box_append(GTK_BOX(card), heading);
    state.activities = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_box_append(GTK_BOX(card), state.activities);
    state.notice = gtk_label_new(nullptr);
    gtk_label_set_wrap(GTK_LABEL(state.notice), true);
    gtk_widget_add_css_class(state.notice, "error");
    gtk_box_append(GTK_BOX(card), state.notice);
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    connectHandle(cancel, "clicked", G_CALLBACK(cancelled), mirror,
                  sheet.sharedAs<UIActivityViewController>());
    gtk_box_append(GTK_BOX(card), cancel);
    return card;
}

void updateShareSheet(UIActivityViewController& sheet, GtkWidget* card, Mirror& mirror) {
    auto& state = objectData<SheetState>(card, "qv-sheet");
    const auto activities = sheet.availableActivities();
    std::vector<UIActivityType> types;
    for (const auto& activity : activities) {
        types.push_back(activity.type);
    }
    // Rebuilding at every pass would replace buttons while the user is on them, so it happens only
    // when the types or their order change. A new title alone does not rebuild them.
    if (types != state.shownTypes) {
        // Removing a child makes the next one first, so the loop ends when the box is empty.
        while (GtkWidget* child = gtk_widget_get_first_child(state.activities)) {
            gtk_box_remove(GTK_BOX(state.activities), child);
        }
        for (const auto& activity : activities) {
            gtk_box_append(GTK_BOX(state.activities), activityButton(activity, sheet, mirror));
        }
        state.shownTypes = types;
    }
    const auto& notice = sheet.notice();
    gtk_label_set_text(GTK_LABEL(state.notice), notice.value_or("").c_str());
    gtk_widget_set_visible(state.notice, notice.has_value());

    const bool naming = sheet.stage() == UIActivityViewController::Stage::namingFile;
    // While the file is named, or the mail program is being handed the text, no other
    // activity is taken.
    gtk_widget_set_sensitive(state.activities, !naming && !sheet.isMailing());
    // Without a chooser in the options, no dialog is opened and the sheet stays at its stage.
    if (naming && !state.choosingPath && mirror.options().chooseSavePath) {
        // Raised before the call, so that a chooser answering at once still leaves the flag down.
        state.choosingPath = true;
        const std::weak_ptr<UIActivityViewController> weakSheet =
            sheet.sharedAs<UIActivityViewController>();
        Mirror* owner = &mirror;
        // Keeps the card and its state alive until the answer, even if the sheet leaves the
        // window. The callback gives this reference back, so the chooser must call it exactly
        // once.
        g_object_ref(card);
        mirror.options().chooseSavePath(
            mirror.window(), sheet.pathField()->text().value_or(""),
            [owner, weakSheet, card](const std::optional<std::string>& path) {
                // Lowered before pathChosen, so the pass it requests can open a chooser again. The
                // card is released last, as it may be destroyed then.
                objectData<SheetState>(card, "qv-sheet").choosingPath = false;
                pathChosen(*owner, weakSheet, path);
                g_object_unref(card);
            });
    }
}

} // namespace quorvex
