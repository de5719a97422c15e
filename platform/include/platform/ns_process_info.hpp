#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace quorvex {

// The process's launch arguments (the program name first, then its arguments).
class NSProcessInfo {
public:
    static NSProcessInfo& processInfo();
    std::vector<std::string> arguments() const;
    // Set once at launch from the command line.
    void setArguments(std::vector<std::string> arguments);

private:
    NSProcessInfo() = default;

    // Guarded so that any thread may read the arguments.
    mutable std::mutex mutex_;
    std::vector<std::string> arguments_;
};

} // namespace quorvex
