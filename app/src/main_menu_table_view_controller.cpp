/*
 * Fills the main menu with one row per entry of kAllMenuItems and pushes the input screen of the
 * row selected. The title links the two halves: a row shows it, selection reads it back from the
 * cell's label, and openFeatureTitled compares it with the titles of kFeatureScreens to find the
 * scene to instantiate. A title that can't be read or matched ends in an alert. Theme and about
 * menu are applied again at each appearance.
 */
#include "app/main_menu_table_view_controller.hpp"

#include "app/main_menu_table_view_cell.hpp"
#include "look/interface_settings.hpp"
#include "look/make_alert.hpp"
#include "look/menu_item.hpp"
#include "look/theme.hpp"
#include "platform/programmer_checks.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "platform/ui_storyboard.hpp"
#include "screens/input/check_view_controller.hpp"
#include "screens/input/factorize_view_controller.hpp"
#include "screens/input/list_view_controller.hpp"
#include "screens/input/neighbour_view_controllers.hpp"
#include "screens/input/random_view_controller.hpp"

#include <array>

namespace quorvex {

namespace {

constexpr const char* kMenuCellIdentifier = "MenuCell";
constexpr const char* kHeader = "Made with ❤️ by Kestrane";
constexpr const char* kAboutSymbol = "ellipsis.circle";
constexpr double kTileCornerRadius = 6;

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, and also accepts
// classes derived from Screen.
template <class Screen>
bool isScreen(const UIViewController& screen) {
    return dynamic_cast<const Screen*>(&screen) != nullptr;
}

// The screen a visible title opens, in the order the titles are compared.
struct FeatureScreen {
    MenuItem item;
    bool (*isExpectedClass)(const UIViewController&);
};

// This order doesn't affect the rows, which follow kAllMenuItems. An item left out here would
// still get its row, but selecting it would show the unknown error alert.
constexpr std::array<FeatureScreen, 6> kFeatureScreens{{
    {MenuItem::check, &isScreen<CheckViewController>},
    {MenuItem::factorize, &isScreen<FactorizeViewController>},
    {MenuItem::list, &isScreen<ListViewController>},
    {MenuItem::randomize, &isScreen<RandomViewController>},
    {MenuItem::next, &isScreen<NextViewController>},
    {MenuItem::previous, &isScreen<PreviousViewController>},
}};

} // namespace

// Both constructors set the same starting state, so a field added to one initializer list belongs
// in the other as well.
MainMenuTableViewController::MainMenuTableViewController(std::optional<std::string> nibName,
                                                         const NSBundle* bundle)
    : UIViewController(std::move(nibName), bundle), menuCell(kMenuCellIdentifier),
      addToSiriController(std::make_shared<UIViewController>()),
      myThemeColor(UIColor::systemBlueColor()) {}

MainMenuTableViewController::MainMenuTableViewController(const NSCoder& coder)
    : UIViewController(coder), menuCell(kMenuCellIdentifier),
      addToSiriController(std::make_shared<UIViewController>()),
      myThemeColor(UIColor::systemBlueColor()) {}

void MainMenuTableViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The switch is static on UIView, so it stops animations beyond this screen too.
    if (isScreenshotMode()) {
        UIView::setAnimationsEnabled(false);
    }
}

void MainMenuTableViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    applyTheme(*this, myThemeColor);
    // The controller doesn't own the button, so it may be gone by now; its menu and image are then
    // skipped.
    if (const auto button = aboutButton.lock()) {
        button->setMenu(makeAboutMenu());
        button->setImage(UIImage::systemImageNamed(kAboutSymbol));
    }
}

void MainMenuTableViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (myTableView) {
        myTableView->flashScrollIndicators();
    }
}

std::optional<std::string>
MainMenuTableViewController::tableViewTitleForHeaderInSection(UITableView& /*table*/,
                                                              NSInteger /*section*/) {
    return kHeader;
}

NSInteger MainMenuTableViewController::tableViewNumberOfRowsInSection(UITableView& /*table*/,
                                                                      NSInteger /*section*/) {
    return static_cast<NSInteger>(kAllMenuItems.size());
}

std::shared_ptr<UITableViewCell>
MainMenuTableViewController::tableViewCellForRowAtIndexPath(UITableView& table,
                                                            const NSIndexPath& indexPath) {
    auto dequeued = table.dequeueReusableCellWithIdentifierForIndexPath(menuCell, indexPath);
    const auto cell = std::dynamic_pointer_cast<MainMenuTableViewCell>(dequeued);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A cell of another class or a row outside the items goes back unfilled, which keeps the
    // lookups by row below within kAllMenuItems. The sign is tested on indexPath.row itself
    // because the cast turns -1 into a huge unsigned value.
    if (!cell || indexPath.row < 0 || row >= kAllMenuItems.size()) {
        return dequeued;
    }
    if (const auto label = connectedOutlet(cell->myLabel)) {
        // This text is also the key for opening the screen, so decorating or shortening it here
        // would make selection fail.
        label->setText(menuTitles()[row]);
    }
    if (const auto icon = connectedOutlet(cell->newImageView)) {
        icon->setImage(UIImage::systemImageNamedWithConfiguration(
            std::string(menuIcons[row]),
            UIImageSymbolConfiguration::configurationWithWeight(UIImageSymbolWeightBold)));
        icon->setTintColor(UIColor::whiteColor());
    }
    if (const auto tile = connectedOutlet(cell->imageViewContainer)) {
        // Titles, icons and colours share the row as index, so their orders must agree.
        tile->setBackgroundColor(menuColors()[row]);
        tile->layer().cornerRadius = kTileCornerRadius;
    }
    cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    return cell;
}

void MainMenuTableViewController::tableViewDidSelectRowAtIndexPath(UITableView& table,
                                                                   const NSIndexPath& indexPath) {
    // A missing cell, label or text leaves the title empty, which leads to the same alert as an
    // unknown title. The row is deselected in either case.
    const auto cell =
        std::dynamic_pointer_cast<MainMenuTableViewCell>(table.cellForRowAtIndexPath(indexPath));
    const auto label = cell ? cell->myLabel.lock() : nullptr;
    const auto title = label ? label->text() : std::nullopt;
    if (!title || !openFeatureTitled(*title)) {
        presentAlert(AlertReason::unknownError);
    }
    table.deselectRowAtIndexPathAnimated(indexPath, true);
}

// Returns whether the title belongs to a feature, not whether a screen opened: without a
// storyboard, a screen of the expected class or a navigation controller, nothing is pushed and the
// result is still true, so no alert appears.
bool MainMenuTableViewController::openFeatureTitled(const std::string& title) {
    const auto storyboard = UIStoryboard::storyboardWithNameBundle(kMainInterfaceName, nullptr);
    for (const FeatureScreen& feature : kFeatureScreens) {
        if (title != menuTitle(feature.item)) {
            continue;
        }
        if (!storyboard) {
            return true;
        }
        const auto screen = storyboard->instantiateViewControllerWithIdentifier(
            std::string(inputScreenIdentifier(feature.item)));
        const auto navigation = navigationController();
        if (screen && feature.isExpectedClass(*screen) && navigation) {
            navigation->pushViewControllerAnimated(screen, true);
        }
        return true;
    }
    return false;
}

void MainMenuTableViewController::presentAlert(AlertReason reason) {
    const auto alert = makeAlert(reason, 0);
    alert->view()->layoutIfNeeded();
    presentViewControllerAnimatedCompletion(alert, true, nullptr);
}

} // namespace quorvex
