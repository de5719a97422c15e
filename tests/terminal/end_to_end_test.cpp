#include "tmux_session.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvex {
namespace {

// Runs the quorvex program in a real terminal (tmux), with no desktop, so the clipboard is
// reached through OSC 52 only.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::tmuxPath()) {
            GTEST_SKIP() << "tmux is not installed (scripts/ensure-deps installs it)";
        }
        // A socket name holds no slash; parameterized tests have one in their names.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        session = std::make_unique<TmuxSession>(
            name,
            std::vector<std::string>{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "NO_COLOR",
                                     "TERM=xterm-256color", "LANG=C.UTF-8"},
            std::vector<std::string>{QUORVEX_PROGRAM});
        ASSERT_TRUE(session->started());
        ASSERT_TRUE(session->waitForText("Made with")) << session->screen();
    }

    void openCheckAndEnter91() {
        session->sendKeys({"Enter"});
        ASSERT_TRUE(session->waitForText("‹")) << "the Check screen, with its back item\n"
                                               << session->screen();
        session->sendKeys({"9", "1", "Enter"});
        ASSERT_TRUE(session->waitForText("Factor:")) << session->screen();
    }

    std::unique_ptr<TmuxSession> session;
};

TEST_F(EndToEndTest, CheckOf91ThenBackToTheMenuAndQuit) {
    openCheckAndEnter91();
    const std::string result = session->screen();
    const auto factor = result.find("Factor:");
    const auto seven = result.find("7", factor);
    ASSERT_NE(seven, std::string::npos) << result;
    EXPECT_EQ(result.find_first_not_of(" │", result.find('\n', factor) + 1), seven)
        << "7 stands alone on the line under Factor:\n"
        << result;
    EXPECT_NE(result.find("Value:"), std::string::npos);
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForScreen([](const std::string& shown) {
        return shown.find("Factor:") == std::string::npos && shown.find("91") != std::string::npos;
    })) << "Done gave the Check screen back with its text\n"
        << session->screen();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Randomize")) << session->screen();
    session->sendKeys({"q"});
    EXPECT_EQ(session->waitForExit(), 0);
}

TEST_F(EndToEndTest, SharedResultReachesTheClipboard) {
    openCheckAndEnter91();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("Save to a file")) << session->screen();
    session->sendKeys({"Enter"});
    const auto copied = session->waitForPasteBuffer();
    ASSERT_TRUE(copied.has_value()) << session->screen();
    EXPECT_EQ(copied->rfind("The number 91 is not prime, as it divides by 7\n\n", 0), 0U)
        << *copied;
}

TEST_F(EndToEndTest, CtrlCQuitsFromAnyScreen) {
    openCheckAndEnter91();
    session->sendKeys({"C-c"});
    EXPECT_EQ(session->waitForExit(), 0);
}

// One feature from the menu to its answer and back: the menu row (Down presses from Check),
// the keys typed on its screen, what the answer shows, then Esc twice back to the menu.
struct FeatureRun {
    const char* name;
    int row;
    std::vector<std::string> keys;
    std::vector<std::string> shown;
};

void PrintTo(const FeatureRun& run, std::ostream* out) {
    *out << run.name;
}

class FeatureRunTest : public EndToEndTest, public ::testing::WithParamInterface<FeatureRun> {};

TEST_P(FeatureRunTest, FromTheMenuToTheAnswerAndBack) {
    const FeatureRun& run = GetParam();
    for (int step = 0; step < run.row; ++step) {
        session->sendKeys({"Down"});
    }
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("‹")) << session->screen();
    session->sendKeys(run.keys);
    for (const std::string& text : run.shown) {
        ASSERT_TRUE(session->waitForText(text)) << text << "\n" << session->screen();
    }
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForScreen([&run](const std::string& shown) {
        return shown.find(run.shown.front()) == std::string::npos;
    })) << session->screen();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Made with")) << session->screen();
}

INSTANTIATE_TEST_SUITE_P(
    Features, FeatureRunTest,
    ::testing::Values(
        FeatureRun{"Factorize", 4, {"1", "2", "Enter"}, {"Count: 2", "1. 2²", "2. 3"}},
        FeatureRun{"List",
                   1,
                   {"1", "0", "Enter", "1", "Enter", "Tab", "Tab", "Enter"},
                   {"Count: 5", "5. 7"}},
        FeatureRun{"Next", 2, {"1", "3", "Enter"}, {"Next prime:", "17"}},
        FeatureRun{"Previous", 3, {"1", "0", "0", "Enter"}, {"Previous prime:", "97"}}),
    [](const ::testing::TestParamInfo<FeatureRun>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvex
