/*
 * Shows a table view as a GTK list view inside a scrolled window, one list item for each row of
 * section 0. Row count, scroll requests and selection are pushed into the widgets on update, while
 * a row's content is asked of the data source only when GTK binds that row. User input travels the
 * other way: signal handlers reach the table through a handle and turn clicks, selections, long
 * presses and scrolling into calls on it. The state kept on the scrolled window is shared with the
 * selection handler, so that a selection written by an update is not taken for a tap.
 */
#include "kinds/kinds.hpp"
#include "menu_popover.hpp"
#include "mirror.hpp"
#include "platform/ui_application.hpp"
#include "platform/ui_image_view.hpp"
#include "platform/ui_label.hpp"
#include "platform/ui_table_view.hpp"
#include "platform/ui_table_view_cell.hpp"
#include "row_model.hpp"
#include "symbol_icons.hpp"

#include <algorithm>
#include <vector>

namespace quorvex {

namespace {

// Rows shown by a row widget: the tile with its symbol, then up to two labels.
constexpr int kRowLabels = 2;

// Stored on the scrolled window; the selection model carries a plain pointer to the same object.
struct TableState {
    GtkListView* list = nullptr;
    GListModel* rows = nullptr; // owned by the selection model
    GtkSingleSelection* selection = nullptr;
    // How many of the table's scroll requests were already looked at; a longer request list means
    // there are new ones.
    std::size_t scrollRequestsSeen = 0;
    // True only while update sets the selection itself, which selectionChanged must not report.
    bool writing = false;
};

// What a cell shows, read from its content view.
struct CellContent {
    // Borrowed pointers into the cell's views, in the order they were found, usable only while the
    // cell is held.
    std::vector<const UILabel*> labels;
    const UIView* tile = nullptr;
    const UIImageView* icon = nullptr;
};

// Walks the views depth first. Labels and image views are leaves here, and the view passed in is
// not examined itself, so a background on the content view does not make a tile. A coloured view
// holding an image, followed by labels "4" and "7", gives that view as tile, the image as icon and
// both labels in order.
void readCell(const UIView& view, CellContent& content) {
    for (const auto& subview : view.subviews()) {
        if (const auto* label = dynamic_cast<const UILabel*>(subview.get())) {
            content.labels.push_back(label);
        } else if (const auto* icon = dynamic_cast<const UIImageView*>(subview.get())) {
            content.icon = icon;
        } else {
            // The tile is taken before descending, so an outer coloured view wins over one nested
            // in it.
            if (subview->backgroundColor() && content.tile == nullptr) {
                content.tile = subview.get();
            }
            readCell(*subview, content);
        }
    }
}

// The order of children is a contract with bindRow, which finds them by walking siblings: the tile
// with its icon inside, the labels, then the arrow. A child added or moved here has to be matched
// there.
GtkWidget* makeRow() {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    GtkWidget* tile = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_add_css_class(tile, "qv-tile");
    gtk_widget_set_valign(tile, GTK_ALIGN_CENTER);
    GtkWidget* icon = gtk_image_new();
    gtk_widget_set_halign(icon, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(icon, GTK_ALIGN_CENTER);
    gtk_box_append(GTK_BOX(tile), icon);
    gtk_box_append(GTK_BOX(row), tile);
    for (int index = 0; index < kRowLabels; ++index) {
        GtkWidget* label = gtk_label_new(nullptr);
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        gtk_box_append(GTK_BOX(row), label);
    }
    GtkWidget* disclosure = gtk_image_new_from_icon_name("go-next-symbolic");
    // The arrow's slot takes the spare width and the arrow sits at its end, away from the labels.
    gtk_widget_set_hexpand(disclosure, true);
    gtk_widget_set_halign(disclosure, GTK_ALIGN_END);
    gtk_widget_add_css_class(disclosure, "dim-label");
    gtk_box_append(GTK_BOX(row), disclosure);
    return row;
}

// A right-click or a long press on a row asks the table for the row's edit menu, which opens
// as a popover on the row when the table's delegate offers one.
void openRowMenu(GtkWidget* row, Handle<UITableView>* handle) {
    const auto table = handle->object.lock();
    auto* item = static_cast<GtkListItem*>(g_object_get_data(G_OBJECT(row), "qv-item"));
    const auto window = UIApplication::sharedApplication().keyWindow();
    // An item that is not bound to a row has no valid position, so there is no index path to ask
    // about.
    if (!table || item == nullptr || !window ||
        gtk_list_item_get_position(item) == GTK_INVALID_LIST_POSITION) {
        return;
    }
    const auto indexPath = NSIndexPath::indexPathForRowInSection(
        static_cast<NSInteger>(gtk_list_item_get_position(item)), 0);
    if (table->userLongPressRowAtIndexPath(indexPath) && window->presentedMenu()) {
        // The popover is made on the row's first menu, then kept on the row widget and refilled
        // each time it opens.
        auto* popover = static_cast<GtkPopover*>(g_object_get_data(G_OBJECT(row), "qv-menu"));
        if (popover == nullptr) {
            popover = GTK_POPOVER(gtk_popover_new());
            gtk_popover_set_has_arrow(popover, true);
            gtk_widget_set_parent(GTK_WIDGET(popover), row);
            g_object_set_data(G_OBJECT(row), "qv-menu", popover);
        }
        fillMenuPopover(popover, *handle->mirror);
        gtk_popover_popup(popover);
    }
    // Asked for even when no menu opened, since the long-press call may have changed what the
    // application shows.
    handle->mirror->requestSync();
}

void rowPressed(GtkGestureClick* gesture, int /*presses*/, double /*x*/, double /*y*/,
                Handle<UITableView>* handle) {
    // Claiming the press denies it to the gestures of the widgets around the row.
    gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
    openRowMenu(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture)), handle);
}

void rowHeld(GtkGestureLongPress* gesture, double /*x*/, double /*y*/,
             Handle<UITableView>* handle) {
    openRowMenu(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture)), handle);
}

// Runs once for a row widget, which GTK then reuses for other rows. The item is therefore stored
// instead of a position, and openRowMenu reads the position when the menu is wanted.
void setupRow(GtkListItemFactory* /*factory*/, GtkListItem* item, Handle<UITableView>* handle) {
    GtkWidget* row = makeRow();
    // The list item owns the row, so it outlives it.
    g_object_set_data(G_OBJECT(row), "qv-item", item);
    GtkGesture* click = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), GDK_BUTTON_SECONDARY);
    g_signal_connect(click, "pressed", G_CALLBACK(rowPressed), handle);
    gtk_widget_add_controller(row, GTK_EVENT_CONTROLLER(click));
    GtkGesture* hold = gtk_gesture_long_press_new();
    // With a mouse the secondary button opens the menu, so holding counts for touch only.
    gtk_gesture_single_set_touch_only(GTK_GESTURE_SINGLE(hold), true);
    g_signal_connect(hold, "pressed", G_CALLBACK(rowHeld), handle);
    gtk_widget_add_controller(row, GTK_EVENT_CONTROLLER(hold));
    gtk_list_item_set_child(item, row);
}

// A row comes into view: its cell is asked of the data source, and read.
void bindRow(GtkListItemFactory* /*factory*/, GtkListItem* item, Handle<UITableView>* handle) {
    const auto table = handle->object.lock();
    const auto source = table ? table->dataSource() : nullptr;
    if (!source) {
        return;
    }
    const auto row = static_cast<NSInteger>(rowOfItem(gtk_list_item_get_item(item)));
    // The cell stays in scope to the end of the function because content points into its views.
    const auto cell = source->tableViewCellForRowAtIndexPath(
        *table, NSIndexPath::indexPathForRowInSection(row, 0));
    CellContent content;
    if (cell) {
        readCell(*cell->contentView(), content);
    }
    GtkWidget* widget = gtk_list_item_get_child(item);
    GtkWidget* tile = gtk_widget_get_first_child(widget);
    // A row without a tile hides the slot, so its labels start at the row's edge.
    gtk_widget_set_visible(tile, content.tile != nullptr);
    if (content.tile != nullptr) {
        setSlotClass(tile, "qv-background",
                     handle->mirror->theme().classFor(*content.tile->backgroundColor(),
                                                      ThemeCss::Use::background));
        const auto image = content.icon ? content.icon->image() : std::nullopt;
        GtkWidget* icon = gtk_widget_get_first_child(tile);
        if (image && image->symbolName()) {
            gtk_image_set_from_icon_name(GTK_IMAGE(icon), iconForSymbol(*image->symbolName()));
        }
    }
    GtkWidget* label = gtk_widget_get_next_sibling(tile);
    std::string spoken;
    // Labels beyond kRowLabels are dropped, from the spoken text too. Each pass steps to the next
    // sibling whether or not the label is shown, so after the loop the variable points at the
    // arrow.
    for (std::size_t index = 0; index < kRowLabels; ++index) {
        const bool shown = index < content.labels.size();
        gtk_widget_set_visible(label, shown);
        if (shown) {
            const std::string text = content.labels[index]->text().value_or("");
            gtk_label_set_text(GTK_LABEL(label), text.c_str());
            // A numbered row's number is quieter than its prime, yet legible.
            if (content.labels.size() > 1 && index == 0) {
                gtk_widget_add_css_class(label, "qv-row-index");
            }
            // The separator is added only after earlier text: "4" and "7" are spoken as "4 7", and
            // an empty first label leaves just "7".
            spoken += (spoken.empty() ? "" : " ") + text;
        }
        label = gtk_widget_get_next_sibling(label);
    }
    gtk_widget_set_visible(label, cell && cell->accessoryType() ==
                                              UITableViewCellAccessoryDisclosureIndicator);
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   spoken.c_str(), -1);
}

// A click or Enter on a row is the user's tap, which the table's delegate hears.
void activated(GtkListView* /*list*/, guint position, Handle<UITableView>* handle) {
    // The selection wraps the row model directly, with no sorting or filtering between, so a list
    // position is the row number.
    if (const auto table = handle->object.lock()) {
        table->userTapRowAtIndexPath(
            NSIndexPath::indexPathForRowInSection(static_cast<NSInteger>(position), 0));
    }
    handle->mirror->requestSync();
}

// Selecting a row of a list (not a menu, whose rows open with one click) is a tap too.
void selectionChanged(GtkSelectionModel* selection, guint /*position*/, guint /*count*/,
                      Handle<UITableView>* handle) {
    const auto table = handle->object.lock();
    // The signal's arguments only give the range that changed, so the selected row is read from
    // the model.
    const guint selected = gtk_single_selection_get_selected(GTK_SINGLE_SELECTION(selection));
    auto* state = static_cast<TableState*>(g_object_get_data(G_OBJECT(selection), "qv-state"));
    // Single-click lists select rows as the pointer passes over them, so without the menu check
    // hovering would count as tapping. Menu rows report through activated instead.
    if (!table || selected == GTK_INVALID_LIST_POSITION || state == nullptr || state->writing ||
        g_object_get_data(G_OBJECT(selection), "qv-menu") != nullptr) {
        return;
    }
    table->userTapRowAtIndexPath(
        NSIndexPath::indexPathForRowInSection(static_cast<NSInteger>(selected), 0));
    handle->mirror->requestSync();
}

// The user's scrolling moves the table's rows in view.
void scrolled(GtkAdjustment* adjustment, Handle<UITableView>* handle) {
    const auto table = handle->object.lock();
    const double upper = gtk_adjustment_get_upper(adjustment);
    if (!table || upper <= 0) {
        return;
    }
    const double rows = static_cast<double>(table->numberOfRowsInSection(0));
    // Rows are taken to be equally tall. With 100 rows and an upper bound of 4000 a row is 40
    // high, so a page of 600 holds 15 rows and a scroll value of 1000 puts row 25 first. The floor
    // of 1.0 keeps an empty table from dividing by zero.
    const double rowHeight = upper / std::max(1.0, rows);
    table->setVisibleRowCapacity(std::max<NSInteger>(
        1, static_cast<NSInteger>(gtk_adjustment_get_page_size(adjustment) / rowHeight)));
    table->scrollToFirstVisibleRow(
        static_cast<NSInteger>(gtk_adjustment_get_value(adjustment) / rowHeight));
}

GtkWidget* make(UIView& view, Mirror& mirror) {
    const auto table = view.sharedAs<UITableView>();
    GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
    connectHandle(factory, "setup", G_CALLBACK(setupRow), mirror, table);
    connectHandle(factory, "bind", G_CALLBACK(bindRow), mirror, table);
    GListModel* rows = rowModelNew();
    GtkSingleSelection* selection = gtk_single_selection_new(rows);
    // GTK would otherwise pick a row by itself; here nothing is selected until the user or the
    // table chooses, and the choice can be cleared again.
    gtk_single_selection_set_autoselect(selection, false);
    gtk_single_selection_set_can_unselect(selection, true);
    gtk_single_selection_set_selected(selection, GTK_INVALID_LIST_POSITION);
    // The list view takes over the first reference. This second one belongs to the scrolled
    // window, which drops it when destroyed, so the selection and row pointers in the state stay
    // valid as long as the state's widget.
    g_object_ref(selection);
    GtkWidget* list = gtk_list_view_new(GTK_SELECTION_MODEL(selection), factory);
    gtk_widget_add_css_class(list, "qv-table");
    connectHandle(list, "activate", G_CALLBACK(activated), mirror, table);
    connectHandle(selection, "selection-changed", G_CALLBACK(selectionChanged), mirror, table);

    GtkWidget* scroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    // A short table asks only for the height of its rows and scrolls once there is less room than
    // that.
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), true);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), list);
    connectHandle(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller)),
                  "value-changed", G_CALLBACK(scrolled), mirror, table);
    auto& state = objectData<TableState>(scroller, "qv-table");
    state.list = GTK_LIST_VIEW(list);
    state.rows = rows;
    state.selection = selection;
    g_object_set_data_full(G_OBJECT(scroller), "qv-selection", selection, g_object_unref);
    g_object_set_data(G_OBJECT(selection), "qv-state", &state);
    // The scrolled window, not the list, is the widget handed to update, which is why the state
    // hangs on it.
    return scroller;
}

void update(UIView& view, GtkWidget* widget, Mirror& /*mirror*/) {
    auto& table = static_cast<UITableView&>(view);
    auto& state = objectData<TableState>(widget, "qv-table");
    const NSInteger count = std::max<NSInteger>(0, table.numberOfRowsInSection(0));
    // The count goes first because the scrolling and selection below refer to positions in the
    // model.
    rowModelSetCount(state.rows, static_cast<guint>(count));
    // A menu (rows that lead somewhere) opens with one click; other rows are selected first.
    const auto source = table.dataSource();
    bool leads = false;
    // Decided once per widget, from row 0, at the first update that has both rows and a data
    // source.
    if (count > 0 && source && g_object_get_data(G_OBJECT(widget), "qv-leads") == nullptr) {
        const auto cell = source->tableViewCellForRowAtIndexPath(
            table, NSIndexPath::indexPathForRowInSection(0, 0));
        leads = cell && cell->accessoryType() == UITableViewCellAccessoryDisclosureIndicator;
        // Stores 2 or 1 rather than 1 or 0, because a zero pointer would read as not yet decided.
        g_object_set_data(G_OBJECT(widget), "qv-leads", GINT_TO_POINTER(leads ? 2 : 1));
        gtk_list_view_set_single_click_activate(state.list, leads);
        gtk_list_view_set_show_separators(state.list, leads);
        if (leads) {
            // A menu is as tall as its rows, a card on the page.
            gtk_widget_set_valign(widget, GTK_ALIGN_START);
            g_object_set_data(G_OBJECT(state.selection), "qv-menu", GINT_TO_POINTER(1));
            gtk_widget_add_css_class(GTK_WIDGET(state.list), "qv-boxed");
        }
    }
    // The application's own scrolls (the jumps to the top and the bottom).
    const auto& requests = table.scrollRequests();
    if (requests.size() > state.scrollRequestsSeen) {
        // Only the newest request is followed: with 2 seen and 5 present, the fifth counts.
        // Requests that arrive while the table is empty are marked seen as well.
        state.scrollRequestsSeen = requests.size();
        // Row 500 of a 100-row table becomes 99. The inner maximum keeps the upper bound at 0 for
        // an empty table, as std::clamp needs bounds in order.
        const NSInteger row = std::clamp<NSInteger>(requests.back().indexPath.row, 0,
                                                    std::max<NSInteger>(0, count - 1));
        if (count > 0) {
            gtk_widget_activate_action(GTK_WIDGET(state.list), "list.scroll-to-item", "u",
                                       static_cast<guint>(row));
        }
    }
    const auto selected = table.indexPathForSelectedRow();
    const guint position = selected ? static_cast<guint>(selected->row) : GTK_INVALID_LIST_POSITION;
    if (gtk_single_selection_get_selected(state.selection) != position) {
        // The selection signal fires inside the set call, so the flag has to surround it.
        state.writing = true;
        gtk_single_selection_set_selected(state.selection, position);
        state.writing = false;
    }
}

} // namespace

const WidgetKind kTableKind{"table", isKindOf<UITableView>, make, update};

} // namespace quorvex
