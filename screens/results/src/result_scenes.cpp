#include "screens/results/result_scenes.hpp"

#include "look/interface_settings.hpp"
#include "look/interface_views.hpp"
#include "platform/ui_storyboard.hpp"
#include "screens/results/check_results_view_controller.hpp"
#include "screens/results/random_results_view_controller.hpp"

namespace quorvex {

namespace {

// The bar at the bottom of every result screen: share on the left, Done on the right.
std::shared_ptr<UIToolbar> makeResultToolbar(ResultsViewController& screen) {
    const auto self = screen.sharedAs<ResultsViewController>();
    auto share = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemAction);
    share->setTargetAction(self, &ResultsViewController::share);
    auto done = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemDone);
    done->setTargetAction(self, &ResultsViewController::donePressed);
    auto toolbar = makeInterfaceView<UIToolbar>();
    toolbar->setItems(
        {share, std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace), done});
    screen.myToolbar = toolbar;
    screen.shareBarButtonItem = share;
    return toolbar;
}

// A label for the answer that takes the room above the toolbar.
std::shared_ptr<UILabel> makeAnswerLabel() {
    auto label = makeInterfaceLabel(std::nullopt, NSTextAlignmentCenter);
    ViewLayout layout = label->layout();
    layout.flexible = true;
    label->setLayout(layout);
    return label;
}

std::shared_ptr<UIView> loadCheckResultsView(UIViewController& controller) {
    auto& screen = static_cast<CheckResultsViewController&>(controller);
    auto root = makeStackView(kSceneSpacing, LayoutAlignment::fill);
    auto label = makeAnswerLabel();
    screen.resultLabel = label;
    root->addSubview(label);
    root->addSubview(makeResultToolbar(screen));
    return root;
}

// The heading and the prime's button, centred in the room above the toolbar.
std::shared_ptr<UIView> loadRandomResultsView(UIViewController& controller) {
    auto& screen = static_cast<RandomResultsViewController&>(controller);
    auto heading = makeInterfaceLabel(std::nullopt, NSTextAlignmentCenter);
    auto button =
        makeConfiguredButton("Prime", UIButtonConfiguration::plainButtonConfiguration(),
                             UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle));
    screen.titleLabel = heading;
    screen.resultButton = button;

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

} // namespace

void registerResultScenes() {
    UIStoryboard::registerScene(
        kMainInterfaceName, "CheckResultsViewController",
        {[] { return std::make_shared<CheckResultsViewController>(NSCoder{}); },
         loadCheckResultsView});
    UIStoryboard::registerScene(
        kMainInterfaceName, "RandomResultsViewController",
        {[] { return std::make_shared<RandomResultsViewController>(NSCoder{}); },
         loadRandomResultsView});
}

} // namespace quorvex
