/*
 * Builds the main menu's views in code and registers the scenes of the main storyboard.
 * Registration passes factories instead of finished screens. The navigation root is the initial
 * scene, and its factory asks the same storyboard for the menu scene, whose views and outlets come
 * from loadMainMenuView. The input and result scenes are registered from here too.
 */
#include "app/main_interface.hpp"

#include "app/main_menu_table_view_cell.hpp"
#include "app/main_menu_table_view_controller.hpp"
#include "look/interface_settings.hpp"
#include "look/interface_views.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "platform/ui_storyboard.hpp"
#include "screens/input/input_scenes.hpp"
#include "screens/results/result_scenes.hpp"

namespace quorvex {

namespace {

constexpr const char* kMenuTitle = "Quorvex";
// Cells between the icon tile and the title of a menu row.
constexpr int kMenuRowSpacing = 1;

// The "MenuCell" prototype: the icon on its tile, then the title, in one row.
std::shared_ptr<UITableViewCell> makeMenuCell() {
    auto cell = makeInterfaceView<MainMenuTableViewCell>();
    auto tile = makeInterfaceView<UIView>();
    auto icon = makeInterfaceView<UIImageView>();
    tile->addSubview(icon);
    auto label = makeInterfaceView<UILabel>();

    ViewLayout row;
    row.axis = LayoutAxis::horizontal;
    row.spacing = kMenuRowSpacing;
    cell->contentView()->setLayout(row);
    cell->contentView()->addSubview(tile);
    cell->contentView()->addSubview(label);
    // The menu controller fills these three views for a row, and reads the text of myLabel back
    // when the row is selected.
    cell->myLabel = label;
    cell->imageViewContainer = tile;
    cell->newImageView = icon;
    return cell;
}

std::shared_ptr<UIView> loadMainMenuView(UIViewController& controller) {
    auto& menu = sceneScreen<MainMenuTableViewController>(controller);
    const auto self = menu.sharedAs<MainMenuTableViewController>();

    auto table = makeInterfaceView<UITableView>();
    ViewLayout tableLayout;
    tableLayout.flexible = true;
    table->setLayout(tableLayout);
    // Registered under the controller's own menuCell, the identifier it also dequeues with, so the
    // two can't drift apart.
    table->registerCellFactoryForCellReuseIdentifier(makeMenuCell, menu.menuCell);
    table->setDataSource(self);
    table->setDelegate(self);
    menu.myTableView = table;

    // The button starts without an image or a menu; viewWillAppear sets both through aboutButton.
    auto about = std::make_shared<UIBarButtonItem>();
    menu.navigationItem()->setTitle(kMenuTitle);
    menu.navigationItem()->setRightBarButtonItem(about);
    menu.aboutButton = about;

    auto root = makeStackView(0, LayoutAlignment::fill);
    root->addSubview(table);
    return root;
}

// Looks the menu up when called, so the menu scene must be registered by the time the root is
// instantiated.
std::shared_ptr<UIViewController> makeNavigationRoot() {
    const auto storyboard = UIStoryboard::storyboardWithNameBundle(kMainInterfaceName, nullptr);
    return std::make_shared<UINavigationController>(
        storyboard->instantiateViewControllerWithIdentifier(kMainMenuIdentifier));
}

} // namespace

void registerMainInterface() {
    UIStoryboard::registerScene(
        kMainInterfaceName, kMainMenuIdentifier,
        {[] { return std::make_shared<MainMenuTableViewController>(NSCoder{}); },
         loadMainMenuView});
    UIStoryboard::registerScene(kMainInterfaceName, kNavigationRootIdentifier,
                                {makeNavigationRoot, {}});
    UIStoryboard::setInitialViewControllerIdentifier(kMainInterfaceName, kNavigationRootIdentifier);
    registerInputScenes();
    registerResultScenes();
}

} // namespace quorvex
