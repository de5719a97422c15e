#pragma once

#include "engine/number.hpp"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvex {

// Prime factors in ascending order with repeats; empty for 0 and 1.
std::vector<Number> primeFactors(Number number);

// Decimal digit to its superscript character, "0" -> "⁰" ... "9" -> "⁹".
using SuperscriptTable = std::unordered_map<std::string, std::string>;
const SuperscriptTable& superscriptDigits();

// One text per distinct factor, "2²", "3"; ascending by factor.
std::vector<std::string> makeFactorTexts(std::span<const Number> factors,
                                         const SuperscriptTable& superDict);

} // namespace quorvex
