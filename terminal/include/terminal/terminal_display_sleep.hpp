#pragma once

#include "platform/services.hpp"

namespace quorvex {

// A terminal program has no say over screen blanking: that belongs to the desktop or the
// console, out of reach of a process in a terminal (possibly over ssh). The request is kept
// so the state can be read, and nothing else is done.
class TerminalDisplaySleep final : public DisplaySleepService {
public:
    void setSleepInhibited(bool inhibited) override { inhibited_ = inhibited; }
    bool sleepInhibited() const { return inhibited_; }

private:
    bool inhibited_ = false;
};

} // namespace quorvex
