/*
 * Looks variables up in the process environment, through a callable that callers can replace with
 * a lookup of their own.
 */
#include "terminal/environment.hpp"

#include <cstdlib>

namespace quorvex {

EnvironmentLookup processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // The view may lack a terminating null, which getenv needs.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

bool isSetAndNonEmpty(const EnvironmentLookup& environment, std::string_view name) {
    const std::optional<std::string> value = environment(name);
    return value.has_value() && !value->empty();
}

} // namespace quorvex
