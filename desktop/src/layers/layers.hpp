#pragma once

#include "platform/ui_activity_view_controller.hpp"
#include "platform/ui_alert_controller.hpp"

#include <memory>
#include <vector>

#include <gtk/gtk.h>

namespace quorvex {

class Mirror;

// Alerts as message dialogs over the window: the alert's title, message and one response per
// action; a response is the user's choice (UIAlertController::chooseAction). A dialog whose
// alert left the window is closed.
class AlertLayer {
public:
    ~AlertLayer();
    void show(const std::shared_ptr<UIAlertController>& alert, Mirror& mirror);
    // Closes the dialogs of alerts no longer presented.
    void keepOnly(const std::vector<std::shared_ptr<UIViewController>>& presented);

private:
    struct Shown {
        std::weak_ptr<UIAlertController> alert;
        GtkWidget* dialog; // cleared by GTK when the dialog is destroyed
    };
    std::vector<std::unique_ptr<Shown>> shown_;
};

// The share sheet drawn as a card: its activities as buttons, its notice, Cancel. Save to a
// file asks where with the window's file chooser, then saves there.
GtkWidget* makeShareSheet(UIActivityViewController& sheet, Mirror& mirror);
void updateShareSheet(UIActivityViewController& sheet, GtkWidget* card, Mirror& mirror);

} // namespace quorvex
