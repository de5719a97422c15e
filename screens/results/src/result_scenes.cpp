/*
 * Pairs each result screen's controller with a loader that builds its view tree, and registers the
 * pairs as scenes of the main interface. A loader receives the controller, creates the views,
 * stores them in the controller's outlets and returns the root view. The screens differ in the
 * upper part, which is a lone label, a table with jump buttons, or a heading with a button, while
 * the toolbar comes from one shared helper. The outlets filled here are what the controllers later
 * use to show answers, anchor the share sheet and scroll.
 */
#include "screens/results/result_scenes.hpp"

#include "look/interface_settings.hpp"
#include "look/interface_views.hpp"
#include "platform/ui_storyboard.hpp"
#include "screens/results/check_results_view_controller.hpp"
#include "screens/results/factorize_results_view_controller.hpp"
#include "screens/results/list_results_view_controller.hpp"
#include "screens/results/neighbour_results_view_controller.hpp"
#include "screens/results/random_results_view_controller.hpp"

namespace quorvex {

namespace {

// The bar at the bottom of every result screen: share on the left, Done on the right.
std::shared_ptr<UIToolbar> makeResultToolbar(ResultsViewController& screen) {
    // Both actions are members of ResultsViewController, so the target is taken as that base type
    // and one toolbar serves each kind of result screen.
    const auto self = screen.sharedAs<ResultsViewController>();
    auto share = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemAction);
    share->setTargetAction(self, &ResultsViewController::share);
    auto done = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemDone);
    done->setTargetAction(self, &ResultsViewController::donePressed);
    auto toolbar = makeInterfaceView<UIToolbar>();
    // The flexible space takes up the slack between the two items, which is what pushes them to
    // opposite ends.
    toolbar->setItems(
        {share, std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace), done});
    screen.myToolbar = toolbar;
    // This outlet is read back with lock(), so it does not own the item; the toolbar's item list
    // keeps it alive for presentShareSheet to anchor to.
    screen.shareBarButtonItem = share;
    return toolbar;
}

// A label for the answer that takes the room above the toolbar.
std::shared_ptr<UILabel> makeAnswerLabel() {
    auto label = makeInterfaceLabel(std::nullopt, NSTextAlignmentCenter);
    // layout() is read into a local copy, so the change only takes effect through setLayout;
    // starting from the label's own layout keeps its other settings.
    ViewLayout layout = label->layout();
    layout.flexible = true;
    label->setLayout(layout);
    return label;
}

// The answer label above the toolbar: the scene of every screen without a table.
template <class Screen>
std::shared_ptr<UIView> loadLabelResultsView(UIViewController& controller) {
    // The loader's signature has only the base class, so the concrete screen is recovered here;
    // Screen must be the class that the same scene creates.
    auto& screen = sceneScreen<Screen>(controller);
    auto root = makeStackView(kSceneSpacing, LayoutAlignment::fill);
    auto label = makeAnswerLabel();
    screen.resultLabel = label;
    // The order of the subviews is their order on screen, so the label has to go in before the
    // toolbar.
    root->addSubview(label);
    root->addSubview(makeResultToolbar(screen));
    return root;
}

// A row prototype: the row's number, then its text.
template <class Cell>
std::shared_ptr<UITableViewCell> makeNumberedCell() {
    auto cell = makeInterfaceView<Cell>();
    auto index = makeInterfaceView<UILabel>();
    auto number = makeInterfaceView<UILabel>();
    // Unlike the label above, the row starts from a default layout, and only its axis and spacing
    // are set.
    ViewLayout row;
    row.axis = LayoutAxis::horizontal;
    row.spacing = kSceneSpacing;
    cell->contentView()->setLayout(row);
    cell->contentView()->addSubview(index);
    cell->contentView()->addSubview(number);
    // The table's data source fills the row through these two outlets; a cell without them would
    // show no number and no text.
    cell->indexLabel = index;
    cell->numberLabel = number;
    return cell;
}

// A plain button titled `title` that sends `action` to the screen.
std::shared_ptr<UIButton>
makeJumpButton(TableResultsViewController& screen, const char* title,
               void (TableResultsViewController::*action)(const TargetAction::Sender&)) {
    auto button = makeConfiguredButton(title, UIButtonConfiguration::plainButtonConfiguration(),
                                       UIFont::preferredFontForTextStyle(UIFontTextStyleBody));
    // The action is a member of TableResultsViewController, so the target must be passed as that
    // type and not as the more general ResultsViewController.
    button->addTargetActionForControlEvents(screen.sharedAs<TableResultsViewController>(), action,
                                            UIControlEventTouchUpInside);
    return button;
}

// The summary label, the table of numbered rows taking the free room, the two jump buttons
// side by side, and the toolbar.
template <class Screen, class Cell, const std::string Screen::*cellIdentifier>
std::shared_ptr<UIView> loadTableResultsView(UIViewController& controller) {
    auto& screen = sceneScreen<Screen>(controller);
    auto label = makeInterfaceLabel(std::nullopt, NSTextAlignmentCenter);
    screen.resultLabel = label;

    auto table = makeInterfaceView<UITableView>();
    ViewLayout tableLayout;
    tableLayout.flexible = true;
    table->setLayout(tableLayout);
    // The identifier is read from this screen through the member pointer. It has to equal what the
    // screen's rowCellIdentifier() returns, since rows are dequeued by that name and a failed
    // dequeue ends in a blank cell.
    table->registerCellFactoryForCellReuseIdentifier(makeNumberedCell<Cell>,
                                                     screen.*cellIdentifier);
    // Screen is a template parameter, so the word template is needed for the compiler to read the
    // angle bracket as an argument list. The concrete type lets one pointer serve as both data
    // source and delegate.
    const auto self = screen.template sharedAs<Screen>();
    table->setDataSource(self);
    table->setDelegate(self);
    screen.resultsTableView = table;

    auto jumps = makeStackView(kSceneSpacing, LayoutAlignment::center);
    // Only the axis is changed, so the spacing and centring given to makeStackView still hold for
    // the row of buttons.
    ViewLayout jumpsLayout = jumps->layout();
    jumpsLayout.axis = LayoutAxis::horizontal;
    jumps->setLayout(jumpsLayout);
    auto top = makeJumpButton(screen, "Top", &TableResultsViewController::jumpToTopPressed);
    auto bottom =
        makeJumpButton(screen, "Bottom", &TableResultsViewController::jumpToBottomPressed);
    jumps->addSubview(top);
    jumps->addSubview(bottom);
    // hideTable uses these outlets to hide the buttons along with the table, so a new control that
    // only makes sense with rows needs an outlet there as well.
    screen.jumpToTopButton = top;
    screen.jumpToBottomButton = bottom;

    // Of the four parts only the table was marked flexible here, so it gets the spare height.
    auto root = makeStackView(kSceneSpacing, LayoutAlignment::fill);
    root->addSubview(label);
    root->addSubview(table);
    root->addSubview(jumps);
    root->addSubview(makeResultToolbar(screen));
    return root;
}

// The heading and the prime's button, centred in the room above the toolbar.
std::shared_ptr<UIView> loadRandomResultsView(UIViewController& controller) {
    auto& screen = sceneScreen<RandomResultsViewController>(controller);
    auto heading = makeInterfaceLabel(std::nullopt, NSTextAlignmentCenter);
    auto button =
        makeConfiguredButton("Prime", UIButtonConfiguration::plainButtonConfiguration(),
                             UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle));
    screen.titleLabel = heading;
    screen.resultButton = button;

    // The heading and button sit in a stack of their own because the group as a whole has to be
    // flexible; making either one flexible would pull the two apart.
    auto answer = makeStackView(kSceneSpacing, LayoutAlignment::center);
    ViewLayout answerLayout = answer->layout();
    answerLayout.flexible = true;
    answer->setLayout(answerLayout);
    answer->addSubview(heading);
    answer->addSubview(button);

    auto root = makeStackView(kSceneSpacing, LayoutAlignment::fill);
    root->addSubview(answer);
    root->addSubview(makeResultToolbar(screen));
    return root;
}

// Each call of the first function makes a new controller, already owned by a shared pointer, and
// the loaders then obtain further shared pointers to it with sharedAs. The loader is moved into
// the scene and run separately, with that controller as its argument.
template <class Screen>
UIStoryboard::Scene resultScene(UIViewController::ViewLoader loader) {
    return {[] { return std::make_shared<Screen>(NSCoder{}); }, std::move(loader)};
}

} // namespace

// The class named in resultScene and the one given to the loader must be the same, as the loader
// treats the controller it gets as that class. The string is the identifier under which the scene
// is registered.
void registerResultScenes() {
    UIStoryboard::registerScene(
        kMainInterfaceName, "CheckResultsViewController",
        resultScene<CheckResultsViewController>(loadLabelResultsView<CheckResultsViewController>));
    // Table screens also name their cell class and the member holding the reuse identifier, so a
    // further table screen needs no loader of its own.
    UIStoryboard::registerScene(
        kMainInterfaceName, "FactorizeResultsViewController",
        resultScene<FactorizeResultsViewController>(
            loadTableResultsView<FactorizeResultsViewController, FactorizeTableViewCell,
                                 &FactorizeResultsViewController::factorCell>));
    UIStoryboard::registerScene(
        kMainInterfaceName, "ListResultsViewController",
        resultScene<ListResultsViewController>(
            loadTableResultsView<ListResultsViewController, ListTableViewCell,
                                 &ListResultsViewController::listCell>));
    UIStoryboard::registerScene(
        kMainInterfaceName, "NextResultsViewController",
        resultScene<NextResultsViewController>(loadLabelResultsView<NextResultsViewController>));
    UIStoryboard::registerScene(kMainInterfaceName, "PreviousResultsViewController",
                                resultScene<PreviousResultsViewController>(
                                    loadLabelResultsView<PreviousResultsViewController>));
    UIStoryboard::registerScene(kMainInterfaceName, "RandomResultsViewController",
                                resultScene<RandomResultsViewController>(loadRandomResultsView));
}

} // namespace quorvex
