#pragma once

#include <memory>

// Programmer errors (a toolkit call off the main thread, a refused presentation, a missing
// outlet, a scene given the wrong screen class) stop a build made with
// QUORVEX_PROGRAMMER_CHECKS (debug and test builds) at once, with a message naming the error
// and where it happened. Other builds keep the toolkit's quiet behaviour.
#if QUORVEX_PROGRAMMER_CHECKS
#define QUORVEX_PROGRAMMER_CHECK(condition, error)                                                 \
    ((condition) ? static_cast<void>(0) : ::quorvex::failProgrammerCheck(error, __FILE__, __LINE__))
#else
#define QUORVEX_PROGRAMMER_CHECK(condition, error) static_cast<void>(0)
#endif

#define QUORVEX_REQUIRE_MAIN_THREAD()                                                              \
    QUORVEX_PROGRAMMER_CHECK(::quorvex::isMainThread(), "toolkit call off the main thread")

namespace quorvex {

// True on the process's main thread, the one that runs the main queue and every toolkit call.
bool isMainThread();

// Writes "quorvex: programmer error: ERROR (FILE:LINE)" to standard error and aborts.
[[noreturn]] void failProgrammerCheck(const char* error, const char* file, int line);

// The object an outlet points at; a missing one is a programmer error (quietly empty in
// release builds).
template <class T>
std::shared_ptr<T> connectedOutlet(const std::weak_ptr<T>& outlet) {
    auto object = outlet.lock();
    QUORVEX_PROGRAMMER_CHECK(object != nullptr, "outlet not connected");
    return object;
}

} // namespace quorvex
