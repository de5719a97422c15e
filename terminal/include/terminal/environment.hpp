#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

// Reads an environment variable. Everything here that depends on the environment takes one,
// so tests can describe a desktop, a bare console or a particular PATH without touching the
// process's own environment.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

EnvironmentLookup processEnvironment();

// True when the variable is set to something other than the empty text.
bool isSetAndNonEmpty(const EnvironmentLookup& environment, std::string_view name);

} // namespace quorvex
