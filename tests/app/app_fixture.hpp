/*
 * Launches the whole application for a test and keeps hold of what it built: the navigation
 * controller, the menu and the menu's table. A test calls launch first, because the pointers that
 * the other helpers follow are null until then.
 */
#pragma once

#include "app/application_main.hpp"
#include "app/main_menu_table_view_cell.hpp"
#include "app/main_menu_table_view_controller.hpp"
#include "platform/testing/toolkit_harness.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvex::testing {

// The application launched headless through its launch entry, settled on the main menu.
class LaunchedAppTest : public ::testing::Test {
protected:
    void launch(std::vector<std::string> arguments = {"quorvex"}) {
        launched = launchApplication(std::move(arguments), harness.services().asPlatformServices());
        ASSERT_TRUE(harness.settle());
        navigation = harness.navigationController();
        ASSERT_TRUE(navigation);
        // The menu is taken from the front of the stack, not the top, so it is found even when the
        // launch has pushed a screen over it.
        menu = std::dynamic_pointer_cast<MainMenuTableViewController>(
            navigation->viewControllers().front());
        ASSERT_TRUE(menu);
        table = menu->myTableView;
        ASSERT_TRUE(table);
    }

    std::shared_ptr<MainMenuTableViewCell> row(NSInteger index) const {
        return std::dynamic_pointer_cast<MainMenuTableViewCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(index, 0)));
    }
    UIColor navigationBarTint() const { return navigation->navigationBar()->effectiveTintColor(); }

    // Declared first so that it is destroyed last, after the members below have let go of the
    // application's objects.
    ToolkitHarness harness;
    LaunchedApplication launched;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<MainMenuTableViewController> menu;
    std::shared_ptr<UITableView> table;
};

} // namespace quorvex::testing
