/*
 * Checks who keeps whom alive among the toolkit's objects: notification observers, weak outlets,
 * control targets and storyboard scenes. The usual pattern is to watch an object through a weak
 * pointer, drop the strong reference and see that it ends, or that its owner still holds it. The
 * storyboard tests register a small scene first, then follow it from instantiation through loading
 * its view to a tap that reaches the screen.
 */
#include "platform/testing/toolkit_harness.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvex {
namespace {

class Listener : public NSObject {
public:
    void showKeyboard() { ++calls; }
    // Stores a copy of the notification, so the test can inspect it after delivery has ended.
    void receive(const NSNotification& notification) { received.push_back(notification); }

    int calls = 0;
    std::vector<NSNotification> received;
};

TEST(NotificationCenter, ObserverRegistrationEndsWithTheObserver) {
    ToolkitHarness harness;
    auto& center = NSNotificationCenter::defaultCenter();
    // The centre is shared by the whole process and may already have observers, so the test
    // compares against this count rather than against zero.
    const std::size_t before = center.observerCount();
    auto listener = std::make_shared<Listener>();
    center.addObserverSelectorNameObject(listener, &Listener::showKeyboard,
                                         std::string("tryShowingKeyboard"), nullptr);
    center.postNotificationNameObject("tryShowingKeyboard", nullptr);
    // This name was not registered, so calls stays at 1.
    center.postNotificationNameObject("somethingElse", nullptr);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(center.observerCount(), before + 1);

    const std::weak_ptr<Listener> watch = listener;
    listener.reset();
    EXPECT_TRUE(watch.expired()) << "the centre must not keep its observers alive";
    // The count falls back without an explicit removal; the end of the observer is enough.
    EXPECT_EQ(center.observerCount(), before);
    center.postNotificationNameObject("tryShowingKeyboard", nullptr);
    // The harness counts posts, not deliveries: the first one, and the one just made with no
    // listener left. "somethingElse" is not included.
    EXPECT_EQ(harness.notificationCount("tryShowingKeyboard"), 2u);
}

TEST(NotificationCenter, SenderFilterAndUserInfoReachTheSelector) {
    ToolkitHarness harness;
    auto& center = NSNotificationCenter::defaultCenter();
    auto sender = std::make_shared<NSObject>();
    auto listener = std::make_shared<Listener>();
    // The last argument limits the registration to one sender. The null used in the other tests
    // accepts posts without such a limit.
    center.addObserverSelectorNameObject(listener, &Listener::receive, std::string("changed"),
                                         sender);
    // Same name but another sender, so this post must be filtered out. That leaves just the second
    // one in received.
    center.postNotificationNameObjectUserInfo("changed", std::make_shared<NSObject>(),
                                              std::nullopt);
    center.postNotificationNameObjectUserInfo("changed", sender,
                                              std::map<std::string, std::string>{{"key", "7"}});
    ASSERT_EQ(listener->received.size(), 1u);
    EXPECT_EQ(listener->received[0].object, sender);
    // userInfo is optional, and the next line dereferences it, so a missing value has to stop the
    // test here.
    ASSERT_TRUE(listener->received[0].userInfo);
    EXPECT_EQ(listener->received[0].userInfo->at("key"), "7");
}

TEST(NotificationCenter, AnObserverMayGoAwayWhilePostsAreDelivered) {
    ToolkitHarness harness;
    auto& center = NSNotificationCenter::defaultCenter();
    auto first = std::make_shared<Listener>();
    auto second = std::make_shared<Listener>();
    // The handler reaches the test's own pointer by reference and drops the last strong reference
    // to second in the middle of the post. Delivery has to cope with a registered observer that
    // vanishes under it.
    center.addObserver(
        first, [&second](void*, const NSNotification&) { second.reset(); }, std::string("go"),
        nullptr);
    center.addObserverSelectorNameObject(second, &Listener::showKeyboard, std::string("go"),
                                         nullptr);
    const std::weak_ptr<Listener> watch = second;
    center.postNotificationNameObject("go", nullptr);
    EXPECT_TRUE(watch.expired()) << "delivery must not hold the other observers";
}

// A screen whose outlet is weak, as the interface file connects it.
class OutletScreen : public UIViewController {
public:
    std::weak_ptr<UILabel> resultLabel;
};

TEST(Outlets, AWeakOutletEndsWithTheViewThatOwnsIt) {
    ToolkitHarness harness;
    auto screen = std::make_shared<OutletScreen>();
    auto label = std::make_shared<UILabel>();
    // From here the superview shares ownership of the label. Without this step the reset below
    // would destroy it and empty the outlet.
    screen->view()->addSubview(label);
    screen->resultLabel = label;
    label.reset();
    ASSERT_NE(screen->resultLabel.lock(), nullptr) << "the view hierarchy holds the label";
    // The pointer returned by lock keeps the label alive until the end of this statement, so
    // removeFromSuperview runs on a live object. Then the last owner is gone.
    screen->resultLabel.lock()->removeFromSuperview();
    EXPECT_EQ(screen->resultLabel.lock(), nullptr);
}

class TapTarget : public NSObject {
public:
    void tapped() { ++taps; }
    // The stored pointers are strong, so the target keeps its senders alive until the list is
    // cleared or the target goes.
    void tappedFrom(const std::shared_ptr<NSObject>& sender) { senders.push_back(sender); }
    int taps = 0;
    std::vector<std::shared_ptr<NSObject>> senders;
};

TEST(TargetAction, ControlsSendToLiveTargetsAndDoNotKeepThemAlive) {
    ToolkitHarness harness;
    auto button = std::make_shared<UIButton>();
    auto target = std::make_shared<TapTarget>();
    button->addTargetActionForControlEvents(target, &TapTarget::tapped,
                                            UIControlEventTouchUpInside);
    // A second action for the same target and event adds to the first and does not replace it: one
    // tap raises taps to 1 and records one sender.
    button->addTargetActionForControlEvents(target, &TapTarget::tappedFrom,
                                            UIControlEventTouchUpInside);
    EXPECT_TRUE(harness.tap(*button));
    EXPECT_EQ(target->taps, 1);
    ASSERT_EQ(target->senders.size(), 1u);
    EXPECT_EQ(target->senders[0], button);

    button->setEnabled(false);
    // A disabled control refuses the tap, which shows both in the result and in the unchanged
    // count.
    EXPECT_FALSE(harness.tap(*button));
    EXPECT_EQ(target->taps, 1);

    const std::weak_ptr<TapTarget> watch = target;
    target->senders.clear();
    target.reset();
    EXPECT_TRUE(watch.expired());
    button->setEnabled(true);
    // The result tells whether the control took the tap, not whether an action ran, so it is true
    // even with the target gone.
    EXPECT_TRUE(harness.tap(*button)); // nothing to call, and no harm
}

// A field that records whether the storyboard awakened it.
class AwakenedField : public UITextField {
public:
    using UITextField::UITextField;
    // The base version runs first, so the flag is set once its part is done.
    void awakeFromNib() override {
        UITextField::awakeFromNib();
        awake = true;
    }
    bool awake = false;
};

// A screen registered in a test storyboard, with an outlet and an action.
class SceneScreen : public UIViewController {
public:
    explicit SceneScreen(const NSCoder& coder) : UIViewController(coder) {}
    // Stores what is true at this very moment, because a later look at the field could not tell
    // whether it was awake in time. An outlet not yet connected locks to null and gives false.
    void viewDidLoad() override {
        const auto field = myTextField.lock();
        fieldReadyAtLoad = field && field->awake;
    }
    void actionTapped() { ++taps; }

    // Weak, because the view hierarchy owns the field and the button; both are null until the view
    // is built.
    std::weak_ptr<AwakenedField> myTextField;
    std::weak_ptr<UIButton> actionButton;
    bool fieldReadyAtLoad = false;
    int taps = 0;
};

// Registers two functions, one that creates the screen and one that builds its view later. Both
// storyboard tests call this, so the same scene may be registered twice in one process.
void registerTestScene() {
    UIStoryboard::registerScene("Test", "SceneScreen",
                                {[] { return std::make_shared<SceneScreen>(NSCoder{}); },
                                 [](UIViewController& owner) {
                                     // The cast is unchecked and holds because the function above
                                     // creates a SceneScreen. The two have to change together.
                                     auto& screen = static_cast<SceneScreen&>(owner);
                                     auto root = std::make_shared<UIView>(NSCoder{});
                                     auto field = std::make_shared<AwakenedField>(NSCoder{});
                                     auto button = std::make_shared<UIButton>(NSCoder{});
                                     // root has to own the field and the button before this
                                     // function returns. The locals end here and the outlets are
                                     // weak, so otherwise both would be destroyed.
                                     root->addSubview(field);
                                     root->addSubview(button);
                                     screen.myTextField = field;
                                     screen.actionButton = button;
                                     button->addTargetActionForControlEvents(
                                         screen.sharedAs<SceneScreen>(), &SceneScreen::actionTapped,
                                         UIControlEventTouchUpInside);
                                     return root;
                                 }});
}

TEST(AnimationsSwitch, IsProcessWide) {
    ToolkitHarness harness;
    // The switch belongs to the process and not to a view, so a value left by an earlier test
    // would show up here.
    EXPECT_TRUE(UIView::areAnimationsEnabled());
    UIView::setAnimationsEnabled(false);
    EXPECT_FALSE(UIView::areAnimationsEnabled());
}

TEST(Storyboard, BuildsTheSceneLazilyWithOutletsActionsAndAwakeFromNib) {
    ToolkitHarness harness;
    registerTestScene();
    const auto storyboard = UIStoryboard::storyboardWithNameBundle("Test", nullptr);
    ASSERT_NE(storyboard, nullptr);
    const auto screen = std::dynamic_pointer_cast<SceneScreen>(
        storyboard->instantiateViewControllerWithIdentifier("SceneScreen"));
    ASSERT_NE(screen, nullptr);
    // Instantiating runs just the first registered function. The view and its outlets do not exist
    // until the screen is shown.
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_EQ(screen->myTextField.lock(), nullptr);
    ASSERT_NE(screen->storyboard(), nullptr);
    EXPECT_EQ(screen->storyboard()->name(), "Test");

    harness.show(screen);
    // Showing the screen loads the view: the second function connects the outlets, the field is
    // awakened, and then viewDidLoad takes its reading.
    EXPECT_TRUE(screen->fieldReadyAtLoad) << "awakeFromNib runs before viewDidLoad";
    EXPECT_TRUE(harness.tap(*screen->actionButton.lock()));
    EXPECT_EQ(screen->taps, 1);
}

TEST(Storyboard, UnknownNamesAndIdentifiers) {
    ToolkitHarness harness;
    registerTestScene();
    // An unknown storyboard name gives null, while an unknown identifier in a known storyboard
    // throws, so callers have to handle the two cases differently.
    EXPECT_EQ(UIStoryboard::storyboardWithNameBundle("Nowhere", nullptr), nullptr);
    const auto storyboard = UIStoryboard::storyboardWithNameBundle("Test", nullptr);
    EXPECT_THROW(storyboard->instantiateViewControllerWithIdentifier("Missing"),
                 std::invalid_argument);
}

} // namespace
} // namespace quorvex
