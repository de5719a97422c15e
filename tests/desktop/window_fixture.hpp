#pragma once

#include "app/application_main.hpp"
#include "desktop/desktop_services.hpp"
#include "desktop/desktop_window.hpp"
#include "platform/testing/toolkit_harness.hpp"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// The two sizes every screen is looked at in: a phone held upright, and a desktop window.
struct WindowSize {
    int width;
    int height;
};
inline constexpr WindowSize kPhone{360, 640};
inline constexpr WindowSize kDesktop{1024, 768};

// The real application launched through its one launch path, drawn in the real window, driven
// through its widgets: clicks are the widgets' own activation, typing goes into the entries,
// rows are activated in the list. Services record, but the clipboard and the file saving,
// which are the desktop's own.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Turns GLib's main loop (and with it the toolkit's main queue) until the condition
    // holds, within a generous bound.
    bool spinUntil(const std::function<bool()>& condition);
    bool spinUntilWithin(const std::function<bool()>& condition, std::chrono::milliseconds bound);
    void resize(WindowSize size);
    // Turns the loop until nothing is pending, within a bounded number of turns.
    void settle();

    // Every visible widget of the top layer: the card on top, else the window.
    GtkWidget* topLayer() const;
    // A presented screen is shown over the window.
    bool cardShown() const { return topLayer() != GTK_WIDGET(window->window()); }
    // The visible text of a tree (labels, buttons, entries, the list's rows in view), joined by
    // line feeds.
    std::string textOf(GtkWidget* root) const;
    bool shows(const std::string& text) const {
        return textOf(topLayer()).find(text) != std::string::npos;
    }
    bool showsEventually(const std::string& text) {
        return spinUntil([&] { return shows(text); });
    }

    // A visible button whose label reads `title`, in the top layer or the header.
    GtkWidget* button(const std::string& title) const;
    bool click(const std::string& title);
    void clickWidget(GtkWidget* widget);
    // Menu rows: 0 Check, 1 List, 2 Next, 3 Previous, 4 Factorize, 5 Randomize.
    void openMenuRow(unsigned row);
    std::vector<GtkWidget*> entries() const;
    // Types into the entry as a keyboard does, then presses Enter when asked.
    void type(GtkWidget* entry, const std::string& text);
    void pressEnter(GtkWidget* entry);
    // Opens the menu row, types the values into its entries and presses Enter in the last;
    // false when the screen never showed that many entries.
    bool answer(unsigned row, const std::vector<std::string>& values);
    GtkWidget* listView() const;
    GtkWidget* messageDialog() const;
    // The text on the display's clipboard, read back from GDK; nothing when none came.
    std::optional<std::string> readClipboard();

    // Writes the window as a PNG into the build tree, at both sizes, and checks that no two
    // controls overlap and none falls outside the window.
    void capture(const std::string& name);
    // The controls that overlap or stick out of the window, described; empty when none do.
    std::vector<std::string> layoutFaults() const;

    ToolkitHarness harness;
    std::unique_ptr<DesktopWindow> window;
    PlatformServices desktop = makeDesktopServices(nullptr);
    std::optional<std::string> chosenSavePath;
    std::vector<std::string> suggestedSavePaths;
    std::vector<std::string> launchArguments{"quorvex-gtk", "--quorvexScreenshots"};
};

} // namespace quorvex
