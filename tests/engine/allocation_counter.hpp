#pragma once

// The test executable replaces operator new to count the bytes it hands out, so a test can
// tell that a call gave up before building something huge.

#include <cstdint>

namespace quorvex::testing_support {

std::uint64_t allocatedBytes();

} // namespace quorvex::testing_support
