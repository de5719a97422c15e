#pragma once

namespace quorvex {

// The interface file "Main": the navigation root (a navigation controller with the main menu
// at its root) as the initial screen, the main menu with its "MenuCell" prototype, and every
// input and result screen. Registering again replaces the same scenes.
void registerMainInterface();

// Identifiers of the scenes this file adds itself.
inline constexpr const char* kNavigationRootIdentifier = "NavigationController";
inline constexpr const char* kMainMenuIdentifier = "MainMenuTableViewController";

} // namespace quorvex
