#pragma once

#include <string_view>

namespace quorvex {

// The interface file that holds every screen of the application under its class name.
inline constexpr const char* kMainInterfaceName = "Main";

// What a shared result carries behind its sentence, before the store page address.
inline constexpr std::string_view kShareAddressSeparator = "\n\n";

// Layout of the scenes, as every front end reads it (ViewLayout): the standard gap between
// stacked views, and the width of an entry field in characters (room for the twenty digits of
// the highest number, a sign and the caret, with a margin).
inline constexpr int kSceneSpacing = 1;
inline constexpr int kEntryFieldWidth = 24;

} // namespace quorvex
