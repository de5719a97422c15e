#pragma once

// The command line's JSON Lines output read with nlohmann-json, an independent check of our
// writer. It reads 64-bit unsigned numbers exactly.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::testing_json {

using Json = nlohmann::json;

// Every line of `text` (which must end with a line feed) as one JSON value each; no value
// when any line is not exactly one JSON value.
std::optional<std::vector<Json>> parseJsonLines(std::string_view text);

// The digits of a whole number; for any other value, a text saying what it is instead, so
// that a comparison with digits fails and shows it.
std::string numberText(const Json& value);

// The numbers of an array as their texts.
std::vector<std::string> numberTexts(const Json& array);

} // namespace quorvex::testing_json
