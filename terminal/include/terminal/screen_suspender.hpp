#pragma once

#include <functional>

namespace quorvex {

// Gives the terminal back to the shell's normal state while work runs (a helper program that
// may draw on it), then takes it back and redraws.
class ScreenSuspender {
public:
    virtual ~ScreenSuspender() = default;
    virtual void runSuspended(const std::function<void()>& work) = 0;
};

} // namespace quorvex
