#pragma once

#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <optional>
#include <string>

namespace quorvex {

class Mirror;
class UIViewController;

// What the window asks of the program that runs it.
struct DesktopOptions {
    // The command that continues an activity, shown by the voice shortcut sheet.
    std::function<std::string(const std::string& activityType)> continueActivityCommand;
    // Asks the user where to save a file, starting from the suggested path; answers the chosen
    // path, or nothing when the user gave up. The native file chooser unless replaced.
    using SavePathChooser =
        std::function<void(GtkWindow* parent, const std::string& suggestedPath,
                           std::function<void(std::optional<std::string>)> chosen)>;
    SavePathChooser chooseSavePath;
};

// The application's key window drawn with GTK widgets. Made once the application has launched;
// the toolkit's main queue is then turned by GLib's main loop (its wake descriptor is a GLib
// source), and after every turn the widgets are brought in step with the toolkit's views. What
// the user does goes back as the toolkit's own calls.
class DesktopWindow {
public:
    // `application` may be null (tests run the window without one).
    DesktopWindow(GtkApplication* application, DesktopOptions options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    GtkWindow* window() const { return window_; }
    void present();
    // Runs the main-queue blocks pending and brings the widgets in step.
    void turn();
    // Brings the widgets in step with the toolkit now.
    void sync();

    // After a user's action: a turn at the next idle moment.
    void requestSync();
    // The keyboard's Escape and Ctrl+C.
    void goBack();
    void copySelectedRow();

private:
    struct Layers;
    static gboolean onWake(gint fd, GIOCondition condition, gpointer self);
    void followStyle();
    void installKeys();
    void showCard(const std::shared_ptr<UIViewController>& screen);
    void keepFocusOnTop();

    DesktopOptions options_;
    GtkWindow* window_ = nullptr;
    std::unique_ptr<Layers> layers_;
    std::unique_ptr<Mirror> mirror_;
    guint wakeSource_ = 0;
    guint syncSource_ = 0;
    gulong styleHandler_ = 0;
};

} // namespace quorvex
