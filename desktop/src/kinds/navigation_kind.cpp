/*
 * Shows a navigation controller as a header bar above a GtkStack with one page per screen. make
 * builds the fixed widgets and keeps them in a NavigationState attached to the outer box. update
 * refreshes the bar, finds or creates the top screen's page, fills it with the screen's mirrored
 * view and makes it visible. The back button changes only the toolkit's own stack and then asks
 * for a sync, so the widgets follow the controller and never lead it.
 */
#include "bar_item_button.hpp"
#include "kinds/kinds.hpp"
#include "mirror.hpp"
#include "platform/ui_navigation_bar.hpp"
#include "platform/ui_navigation_controller.hpp"

#include <adwaita.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvex {

namespace {

// Widest a page's content grows on a large window; narrower windows give it all their width.
constexpr int kPageWidth = 640;

// The weak pointer lets a popped screen die while its page is still sliding out. The page itself
// is borrowed from the GtkStack, so an entry must leave this list together with its widget.
struct Page {
    std::weak_ptr<UIViewController> screen;
    GtkWidget* page;
};

// The widget pointers are borrowed from the box's tree. items and itemButtons run in parallel: the
// button at an index belongs to the item at that index.
struct NavigationState {
    GtkWidget* header = nullptr;
    GtkWidget* back = nullptr;
    GtkWidget* backLabel = nullptr;
    GtkWidget* title = nullptr;
    GtkWidget* stack = nullptr;
    std::vector<std::shared_ptr<UIBarButtonItem>> items;
    std::vector<GtkWidget*> itemButtons;
    std::vector<Page> pages;
    // Number of controllers at the last page switch made by update, which tells a push from a pop.
    std::size_t shownDepth = 0;
};

// Gives null when the view has no controller or one of another type.
std::shared_ptr<UINavigationController> navigationOf(const UIView& view) {
    return std::dynamic_pointer_cast<UINavigationController>(view.viewController());
}

bool matches(const UIView& view) {
    return navigationOf(view) != nullptr;
}

// Back is the toolkit's pop, as the back item does.
void backTapped(GtkButton* /*button*/, Handle<UINavigationController>* handle) {
    if (const auto navigation = handle->object.lock()) {
        navigation->popViewControllerAnimated(true);
    }
    handle->mirror->requestSync();
}

GtkWidget* make(UIView& view, Mirror& mirror) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    auto& state = objectData<NavigationState>(box, "qv-navigation");
    state.header = adw_header_bar_new();
    state.back = gtk_button_new();
    GtkWidget* backContent = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_box_append(GTK_BOX(backContent), gtk_image_new_from_icon_name("go-previous-symbolic"));
    state.backLabel = gtk_label_new(nullptr);
    gtk_label_set_ellipsize(GTK_LABEL(state.backLabel), PANGO_ELLIPSIZE_END);
    gtk_box_append(GTK_BOX(backContent), state.backLabel);
    gtk_button_set_child(GTK_BUTTON(state.back), backContent);
    connectHandle(state.back, "clicked", G_CALLBACK(backTapped), mirror, navigationOf(view));
    adw_header_bar_pack_start(ADW_HEADER_BAR(state.header), state.back);
    state.title = adw_window_title_new("", nullptr);
    adw_header_bar_set_title_widget(ADW_HEADER_BAR(state.header), state.title);
    state.stack = gtk_stack_new();
    gtk_widget_set_vexpand(state.stack, true);
    gtk_box_append(GTK_BOX(box), state.header);
    gtk_box_append(GTK_BOX(box), state.stack);
    return box;
}

// Buttons are rebuilt only when the list of items changes. Otherwise the same buttons are
// refreshed in place.
void updateBar(UINavigationController& navigation, NavigationState& state, Mirror& mirror) {
    const auto bar = navigation.navigationBar();
    const auto top = bar->topItem();
    const auto back = bar->backItem();
    gtk_widget_set_visible(state.back, back != nullptr);
    if (back) {
        // The back item's own button title wins, then its title, then nothing. With no button
        // title and the title "Primes", the label reads "Primes" and a screen reader hears "Back
        // to Primes".
        const std::string title = back->backButtonTitle().value_or(back->title().value_or(""));
        gtk_label_set_text(GTK_LABEL(state.backLabel), title.c_str());
        gtk_accessible_update_property(GTK_ACCESSIBLE(state.back), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                       ("Back to " + title).c_str(), -1);
    }
    adw_window_title_set_title(ADW_WINDOW_TITLE(state.title),
                               top ? top->title().value_or("").c_str() : "");
    const auto items = top ? top->rightBarButtonItems()
                           : std::vector<std::shared_ptr<UIBarButtonItem>>();
    // This compares pointers and order, not what the items hold. A changed item in an unchanged
    // list is picked up by the loop below.
    if (items != state.items) {
        for (GtkWidget* button : state.itemButtons) {
            adw_header_bar_remove(ADW_HEADER_BAR(state.header), button);
        }
        state.itemButtons.clear();
        for (const auto& item : items) {
            GtkWidget* button = makeBarItemButton(item, mirror);
            // Packing from the end puts the first item outermost and each later one further in.
            adw_header_bar_pack_end(ADW_HEADER_BAR(state.header), button);
            state.itemButtons.push_back(button);
        }
        state.items = items;
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        updateBarItemButton(state.itemButtons[index], *items[index], mirror);
    }
}

// A screen is recognised by identity. The caller passes a non-null screen, so a page whose screen
// has died, which locks to null, cannot match.
GtkWidget* pageFor(NavigationState& state, const std::shared_ptr<UIViewController>& screen) {
    for (const Page& page : state.pages) {
        if (page.screen.lock() == screen) {
            return page.page;
        }
    }
    GtkWidget* clamp = adw_clamp_new();
    adw_clamp_set_maximum_size(ADW_CLAMP(clamp), kPageWidth);
    GtkWidget* slot = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_margin_start(slot, 12);
    gtk_widget_set_margin_end(slot, 12);
    gtk_widget_set_margin_top(slot, 12);
    gtk_widget_set_margin_bottom(slot, 12);
    adw_clamp_set_child(ADW_CLAMP(clamp), slot);
    gtk_stack_add_child(GTK_STACK(state.stack), clamp);
    state.pages.push_back(Page{screen, clamp});
    return clamp;
}

// Pages of screens that left the stack go once no transition shows them.
void dropLeftPages(NavigationState& state, const UINavigationController& navigation) {
    // Removing a page in mid-slide would cut the transition short, so the work is left to a later
    // update.
    if (gtk_stack_get_transition_running(GTK_STACK(state.stack))) {
        return;
    }
    const auto& stack = navigation.viewControllers();
    GtkWidget* visible = gtk_stack_get_visible_child(GTK_STACK(state.stack));
    std::erase_if(state.pages, [&](const Page& page) {
        const auto screen = page.screen.lock();
        // After a pop from A, B to A, B's page is neither visible nor in the controller's stack
        // once the slide ends, so it goes. The visible page stays even if its screen is gone.
        const bool kept = page.page == visible ||
                          (screen && std::find(stack.begin(), stack.end(), screen) != stack.end());
        if (!kept) {
            // The screen's widget came from the mirror, so it is taken out of the slot before the
            // page is removed.
            GtkWidget* slot = adw_clamp_get_child(ADW_CLAMP(page.page));
            while (GtkWidget* child = gtk_widget_get_first_child(slot)) {
                gtk_box_remove(GTK_BOX(slot), child);
            }
            gtk_stack_remove(GTK_STACK(state.stack), page.page);
        }
        return !kept;
    });
}

void update(UIView& view, GtkWidget* widget, Mirror& mirror) {
    const auto navigation = navigationOf(view);
    auto& state = objectData<NavigationState>(widget, "qv-navigation");
    // The bar is refreshed before the check for a top screen, so an empty controller still gets
    // its titles and buttons cleared.
    updateBar(*navigation, state, mirror);
    const auto top = navigation->topViewController();
    if (!top) {
        return;
    }
    GtkWidget* page = pageFor(state, top);
    GtkWidget* slot = adw_clamp_get_child(ADW_CLAMP(page));
    GtkWidget* content = mirror.widgetFor(*top->view());
    gtk_widget_set_vexpand(content, true);
    setBoxChildren(GTK_BOX(slot), {content});
    if (gtk_stack_get_visible_child(GTK_STACK(state.stack)) != page) {
        // Going from depth 1 to 2 slides left, and back from 2 to 1 slides right. An equal depth,
        // as when the top screen is replaced, counts as forward. The type must be set before the
        // visible child, because the switch starts with the type then in force.
        const std::size_t depth = navigation->viewControllers().size();
        const bool animated =
            UIView::areAnimationsEnabled() && navigation->lastTransitionAnimated().value_or(false);
        gtk_stack_set_transition_type(GTK_STACK(state.stack),
                                      !animated ? GTK_STACK_TRANSITION_TYPE_NONE
                                      : depth >= state.shownDepth
                                          ? GTK_STACK_TRANSITION_TYPE_SLIDE_LEFT
                                          : GTK_STACK_TRANSITION_TYPE_SLIDE_RIGHT);
        gtk_stack_set_visible_child(GTK_STACK(state.stack), page);
        state.shownDepth = depth;
    }
    // Runs even when the page did not change, which is how a page kept during a transition is
    // dropped later.
    dropLeftPages(state, *navigation);
}

} // namespace

// The match is on the view's controller, not on the view's class. update uses the controller
// without a null check and relies on this match.
const WidgetKind kNavigationKind{"navigation", matches, make, update};

} // namespace quorvex
