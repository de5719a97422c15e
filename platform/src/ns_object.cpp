/*
 * Runs the main-thread check whenever an NSObject is constructed, subclasses included.
 */
#include "platform/ns_object.hpp"

#include "platform/programmer_checks.hpp"

namespace quorvex {

NSObject::NSObject() {
    QUORVEX_REQUIRE_MAIN_THREAD();
}

} // namespace quorvex
