#pragma once

#include "platform/ns_object.hpp"

#include <chrono>

namespace quorvex {

// Rows a table keeps in view until the front end tells it how many fit.
inline constexpr NSInteger kDefaultVisibleTableRows = 12;

// Thread names are cut to the 15 characters Linux keeps.
inline constexpr std::size_t kMaxThreadNameLength = 15;

// Niceness of serial-queue workers by quality of service (background work yields).
inline constexpr int kBackgroundNiceness = 10;
inline constexpr int kUtilityNiceness = 5;

} // namespace quorvex
