#pragma once

#include "platform/ns_object.hpp"

#include <chrono>
#include <cstddef>

namespace quorvex {

// Rows a table keeps in view until the front end tells it how many fit.
inline constexpr NSInteger kDefaultVisibleTableRows = 12;

// Thread names are cut to the 15 characters Linux keeps.
inline constexpr std::size_t kMaxThreadNameLength = 15;

// Niceness of serial-queue workers by quality of service (background work yields).
inline constexpr int kBackgroundNiceness = 10;
inline constexpr int kUtilityNiceness = 5;

// The longest text handed to the clipboard: terminals take a copy as an escape sequence, and
// a longer text is better saved to a file.
inline constexpr std::size_t kPasteboardMaximumTextBytes = std::size_t{1} << 20;
// The longest mail body: mail programs take it on their command line.
inline constexpr std::size_t kMailMaximumBodyBytes = std::size_t{32} << 10;

// How much of a shared text the share sheet reads for its preview: more than a sheet shows.
inline constexpr std::size_t kSharePreviewBytes = 4096;
// How much of a text a save writes in one turn of the main queue, so keys are read between.
inline constexpr std::size_t kSaveBytesPerTurn = std::size_t{256} << 10;

} // namespace quorvex
