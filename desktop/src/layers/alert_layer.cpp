/*
 * Shows presented alerts as Adwaita message dialogs and carries the user's answer back to the
 * alert. show() opens a dialog and records it in shown_; responded() turns the response id back
 * into an action and asks the mirror for a sync; keepOnly() closes the dialogs whose alerts are
 * gone or no longer presented. Alerts are held weakly, and a GObject weak pointer clears the
 * recorded dialog when GTK disposes of it, so either side may go first.
 */
#include "layers/layers.hpp"
#include "mirror.hpp"

#include <adwaita.h>

#include <algorithm>
#include <string>

namespace quorvex {

namespace {

void responded(AdwMessageDialog* /*dialog*/, const char* response,
               Handle<UIAlertController>* handle) {
    const auto alert = handle->object.lock();
    if (!alert) {
        return;
    }
    // Response ids are the action indices that show() wrote in decimal, so "2" means the third
    // action. An answer is dropped when the alert has no such action or is no longer presented.
    const std::size_t index = std::stoul(response);
    if (index < alert->actions().size() && alert->presentingViewController()) {
        alert->chooseAction(alert->actions()[index]);
    }
    handle->mirror->requestSync();
}

} // namespace

AlertLayer::~AlertLayer() {
    for (const auto& shown : shown_) {
        if (shown->dialog != nullptr) {
            // The weak pointer targets a field of Shown, so it is withdrawn before the entry is
            // freed; otherwise a later disposal would write null into freed memory.
            g_object_remove_weak_pointer(G_OBJECT(shown->dialog),
                                         reinterpret_cast<gpointer*>(&shown->dialog));
            gtk_window_destroy(GTK_WINDOW(shown->dialog));
        }
    }
}

void AlertLayer::show(const std::shared_ptr<UIAlertController>& alert, Mirror& mirror) {
    // An answered dialog leaves its entry behind with a null dialog until keepOnly() drops it, so
    // the same alert is not opened a second time in between.
    const bool known = std::any_of(shown_.begin(), shown_.end(), [&](const auto& shown) {
        return shown->alert.lock() == alert;
    });
    if (known) {
        return;
    }
    GtkWidget* dialog = adw_message_dialog_new(mirror.window(), alert->title().value_or("").c_str(),
                                               alert->message().value_or("").c_str());
    const auto& actions = alert->actions();
    std::string closing;
    for (std::size_t index = 0; index < actions.size(); ++index) {
        const std::string id = std::to_string(index);
        const auto& action = actions[index];
        adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(dialog), id.c_str(),
                                        action->title().value_or("").c_str());
        adw_message_dialog_set_response_enabled(ADW_MESSAGE_DIALOG(dialog), id.c_str(),
                                                action->isEnabled());
        if (action->style() == UIAlertActionStyleDestructive) {
            adw_message_dialog_set_response_appearance(ADW_MESSAGE_DIALOG(dialog), id.c_str(),
                                                       ADW_RESPONSE_DESTRUCTIVE);
        }
        // Escape answers with the cancel action, or with the only one.
        if (action->style() == UIAlertActionStyleCancel || actions.size() == 1) {
            closing = id;
        }
    }
    if (!closing.empty()) {
        adw_message_dialog_set_close_response(ADW_MESSAGE_DIALOG(dialog), closing.c_str());
        adw_message_dialog_set_default_response(ADW_MESSAGE_DIALOG(dialog), closing.c_str());
    }
    connectHandle(dialog, "response", G_CALLBACK(responded), mirror, alert);
    // Shown lives on the heap so that the field address given to the weak pointer stays the same
    // when the vector grows or moves its elements.
    auto shown = std::make_unique<Shown>(Shown{alert, dialog});
    g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&shown->dialog));
    shown_.push_back(std::move(shown));
    gtk_window_present(GTK_WINDOW(dialog));
}

void AlertLayer::keepOnly(const std::vector<std::shared_ptr<UIViewController>>& presented) {
    std::erase_if(shown_, [&](const auto& shown) {
        const auto alert = shown->alert.lock();
        const bool kept =
            alert && std::find(presented.begin(), presented.end(), alert) != presented.end();
        if (!kept && shown->dialog != nullptr) {
            g_object_remove_weak_pointer(G_OBJECT(shown->dialog),
                                         reinterpret_cast<gpointer*>(&shown->dialog));
            gtk_window_destroy(GTK_WINDOW(shown->dialog));
        }
        return !kept;
    });
}

} // namespace quorvex
