/*
 * Provokes misuse of the toolkit and expects a programmer error that carries a given message. Each
 * test makes its own harness first and wraps the misuse in EXPECT_PROGRAMMER_ERROR. Several also
 * run the accepted use beside it, so a check that fires too eagerly fails the test as well.
 */
#include "platform/testing/programmer_errors.hpp"
#include "platform/testing/toolkit_harness.hpp"

#include <thread>

namespace quorvex {
namespace {

TEST(ProgrammerChecks, ToolkitCallsOffTheMainThreadAreProgrammerErrors) {
    ToolkitHarness harness;
    // Made on the main thread, so the second check below is about setNeedsLayout alone and not
    // about construction.
    const auto view = std::make_shared<UIView>();
    // The join belongs to the checked expression: destroying a std::thread that is still joinable
    // would call std::terminate.
    EXPECT_PROGRAMMER_ERROR(std::thread([] { std::make_shared<UIView>(); }).join(),
                            "toolkit call off the main thread");
    EXPECT_PROGRAMMER_ERROR(std::thread([&] { view->setNeedsLayout(); }).join(),
                            "toolkit call off the main thread");
}

TEST(ProgrammerChecks, ARefusedPresentationIsAProgrammerError) {
    ToolkitHarness harness;
    const auto root = std::make_shared<UIViewController>();
    const auto shown = std::make_shared<UIViewController>();
    harness.show(root);
    root->presentViewControllerAnimatedCompletion(shown, false, nullptr);
    ASSERT_TRUE(harness.settle());
    // One screen at a time, and never itself.
    EXPECT_PROGRAMMER_ERROR(root->presentViewControllerAnimatedCompletion(
                                std::make_shared<UIViewController>(), false, nullptr),
                            "presentation refused");
    EXPECT_PROGRAMMER_ERROR(shown->presentViewControllerAnimatedCompletion(shown, false, nullptr),
                            "presentation refused");
    // The refused calls leave the earlier presentation as it was.
    EXPECT_EQ(root->presentedViewController(), shown);
    EXPECT_EQ(shown->presentedViewController(), nullptr);
}

TEST(ProgrammerChecks, AMissingOutletIsAProgrammerError) {
    ToolkitHarness harness;
    std::weak_ptr<UILabel> outlet;
    EXPECT_PROGRAMMER_ERROR(connectedOutlet(outlet), "outlet not connected");
    auto label = std::make_shared<UILabel>();
    // The outlet only observes the label, so the local shared pointer has to outlive the next
    // check.
    outlet = label;
    EXPECT_EQ(connectedOutlet(outlet), label);
}

TEST(ProgrammerChecks, ASceneGivenTheWrongScreenClassIsAProgrammerError) {
    ToolkitHarness harness;
    auto navigation =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    // Comparing addresses shows that the cast yields the same object.
    EXPECT_EQ(&sceneScreen<UINavigationController>(*navigation), navigation.get());
    const auto plain = std::make_shared<UIViewController>();
    // Without checks the cast is trusted, so only the checked build runs it.
    if (QUORVEX_PROGRAMMER_CHECKS) {
        EXPECT_PROGRAMMER_ERROR(sceneScreen<UINavigationController>(*plain),
                                "scene given the wrong screen class");
    }
}

} // namespace
} // namespace quorvex
