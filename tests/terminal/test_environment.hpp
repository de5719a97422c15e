/*
 * Builds the environment lookup that terminal code takes from a plain map, so a test does not
 * depend on the variables of its own process.
 */
#pragma once

#include "terminal/environment.hpp"

#include <map>
#include <string>

namespace quorvex {

// An environment holding exactly the given variables.
inline EnvironmentLookup environmentOf(std::map<std::string, std::string> variables) {
    // The closure owns the map and may outlive the call.
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        if (found == variables.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

} // namespace quorvex
