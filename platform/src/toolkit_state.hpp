#pragma once

// Process-wide toolkit state that a test harness puts back to how a fresh process starts.
namespace quorvex {

void resetAppearanceProxies();
void resetNotificationCenter();
void resetApplication();
void resetVoiceShortcuts();

// All of the above, the animation switch, the launch arguments and the information dictionary.
void resetToolkitState();

} // namespace quorvex
