/*
 * Turns a number into its sorted prime factors, and a factor list into display texts with
 * superscript exponents.
 */
#include "engine/factorization.hpp"

#include "factorizer.hpp"

#include <map>

namespace quorvex {

std::vector<Number> primeFactors(Number number) {
    detail::FactorList factors;
    detail::factorize(number, factors);
    return {factors.begin(), factors.end()};
}

const SuperscriptTable& superscriptDigits() {
    static const SuperscriptTable table{
        {"0", "⁰"}, {"1", "¹"}, {"2", "²"}, {"3", "³"}, {"4", "⁴"},
        {"5", "⁵"}, {"6", "⁶"}, {"7", "⁷"}, {"8", "⁸"}, {"9", "⁹"},
    };
    return table;
}

// Gives one text per distinct factor in ascending order, whatever the order of the input, because
// the map sorts its keys. The factors 2, 2, 2, 5 become "2³" and "5"; an empty list gives no
// texts.
std::vector<std::string> makeFactorTexts(std::span<const Number> factors,
                                         const SuperscriptTable& superDict) {
    std::map<Number, std::size_t> multiplicities;
    for (const Number factor : factors) {
        ++multiplicities[factor];
    }
    std::vector<std::string> texts;
    texts.reserve(multiplicities.size());
    for (const auto& [factor, multiplicity] : multiplicities) {
        std::string text = std::to_string(factor);
        if (multiplicity != 1) {
            for (const char digit : std::to_string(multiplicity)) {
                const auto found = superDict.find(std::string(1, digit));
                // A digit missing from the caller's table is kept as a plain digit.
                text += found != superDict.end() ? found->second : std::string(1, digit);
            }
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace quorvex
