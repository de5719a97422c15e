#include "screens/results/result_scenes.hpp"

#include "look/interface_settings.hpp"
#include "look/interface_views.hpp"
#include "platform/ui_storyboard.hpp"
#include "screens/results/check_results_view_controller.hpp"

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

} // namespace

void registerResultScenes() {
    UIStoryboard::registerScene(
        kMainInterfaceName, "CheckResultsViewController",
        {[] { return std::make_shared<CheckResultsViewController>(NSCoder{}); },
         loadCheckResultsView});
}

} // namespace quorvex
