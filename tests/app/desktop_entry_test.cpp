/*
 * Reads the Exec lines from the file named by QUORVEX_DESKTOP_ENTRY and passes them to the launch
 * argument parser, so that the desktop entry and the options the program accepts cannot drift
 * apart unnoticed.
 */
#include "app/launch_arguments.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace quorvex::testing {
namespace {

// The command lines of the desktop entry: its own and each action's.
std::vector<std::vector<std::string>> desktopEntryCommands() {
    // A file that does not open yields no lines and an empty list, which the count in the test
    // then reports.
    std::ifstream file(QUORVEX_DESKTOP_ENTRY);
    std::vector<std::vector<std::string>> commands;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with("Exec=")) {
            continue;
        }
        // Skips the 5 characters of "Exec=" and splits at white space; quotes get no special
        // treatment.
        std::istringstream words(line.substr(5));
        std::vector<std::string> command;
        for (std::string word; words >> word;) {
            command.push_back(word);
        }
        commands.push_back(command);
    }
    return commands;
}

TEST(DesktopEntryTest, EveryCommandStartsTheApplication) {
    const auto commands = desktopEntryCommands();
    // Asserted, not just expected, because commands[1] is read below.
    ASSERT_EQ(commands.size(), 2U);
    for (const auto& command : commands) {
        SCOPED_TRACE(command.size() > 1 ? command[1] : "quorvex");
        EXPECT_EQ(command.front(), "quorvex");
        EXPECT_TRUE(isApplicationLaunch(command));
        EXPECT_EQ(parseLaunchArguments(command).error, "");
    }
    EXPECT_TRUE(parseLaunchArguments(commands[1]).quickActionType);
}

} // namespace
} // namespace quorvex::testing
