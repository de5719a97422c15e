/*
 * Shows component 0 of a picker view as a GtkDropDown. update copies the row titles and the
 * selected row into the drop-down, and selected carries the user's choice back to the picker and
 * asks for a sync. The writing flag in PickerState tells the two directions apart.
 */
#include "kinds/kinds.hpp"
#include "mirror.hpp"
#include "platform/ui_picker_view.hpp"

#include <string>
#include <vector>

namespace quorvex {

namespace {

struct PickerState {
    bool writing = false;
    // Titles now in the drop-down's model, kept so that an unchanged list does not replace the
    // model.
    std::vector<std::string> titles;
};

// The user turns the wheel: the toolkit's own turn, which its delegate hears.
void selected(GtkDropDown* dropDown, GParamSpec* /*property*/, Handle<UIPickerView>* handle) {
    const auto picker = handle->object.lock();
    // GTK also notifies when update itself moves the selection, and that must not reach the
    // delegate as a user's turn.
    if (!picker || objectData<PickerState>(dropDown, "qv-picker").writing) {
        return;
    }
    picker->userSelectRowInComponent(static_cast<NSInteger>(gtk_drop_down_get_selected(dropDown)),
                                     0);
    handle->mirror->requestSync();
}

GtkWidget* make(UIView& view, Mirror& mirror) {
    GtkWidget* dropDown = gtk_drop_down_new(G_LIST_MODEL(gtk_string_list_new(nullptr)), nullptr);
    connectHandle(dropDown, "notify::selected", G_CALLBACK(selected), mirror,
                  view.sharedAs<UIPickerView>());
    return dropDown;
}

// One wheel: its rows as the drop-down's items, the selected row selected.
void update(UIView& view, GtkWidget* widget, Mirror& /*mirror*/) {
    auto& picker = static_cast<UIPickerView&>(view);
    GtkDropDown* dropDown = GTK_DROP_DOWN(widget);
    auto& state = objectData<PickerState>(widget, "qv-picker");
    std::vector<std::string> titles;
    for (NSInteger row = 0; row < picker.numberOfRowsInComponent(0); ++row) {
        titles.push_back(picker.titleForRowForComponent(row, 0).value_or(""));
    }
    // Raised before the model is replaced, since a new model can change the selection and notify
    // at once.
    state.writing = true;
    if (titles != state.titles) {
        GtkStringList* list = gtk_string_list_new(nullptr);
        for (const auto& title : titles) {
            gtk_string_list_append(list, title.c_str());
        }
        gtk_drop_down_set_model(dropDown, G_LIST_MODEL(list));
        // The drop-down holds its own reference to the model, so the one from creation is given
        // up.
        g_object_unref(list);
        state.titles = std::move(titles);
    }
    // A negative row means there is nothing to select, and the drop-down is left as it is.
    const NSInteger row = picker.selectedRowInComponent(0);
    if (row >= 0 && static_cast<guint>(row) != gtk_drop_down_get_selected(dropDown)) {
        gtk_drop_down_set_selected(dropDown, static_cast<guint>(row));
    }
    state.writing = false;
    gtk_widget_set_sensitive(widget, picker.isUserInteractionEnabled());
}

} // namespace

const WidgetKind kPickerKind{"picker", isKindOf<UIPickerView>, make, update};

} // namespace quorvex
