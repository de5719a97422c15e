#pragma once

#include "engine/number.hpp"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace quorvex {

// Numbers separated by ", " without brackets: "2, 3, 5"; an empty list gives "".
std::string numberListText(std::span<const Number> numbers);

// "The number 7 is prime"
std::string primeShareText(Number number);

// "The number 91 is not prime, as it divides by 7"
std::string notPrimeShareText(Number number, Number divisor);

// "The number 12 has 3 factors\nThey are: 2, 2, 3" (repeats counted and listed).
std::string factorsShareText(Number number, std::span<const Number> factors);

// The sentence for the primes between two numbers, in one of three forms by their count.
std::string primesBetweenShareText(Number first, Number second, std::span<const Number> primes);

// What primesBetweenShareText writes before the list of `count` primes; with no primes it is
// the whole sentence. Lets a caller that streams the primes write the same text.
std::string primesBetweenLeadText(Number first, Number second, std::uint64_t count);

// "The next prime above 13 is 17"
std::string nextPrimeShareText(Number number, Number prime);

// "The previous prime below 3 is 2"
std::string previousPrimeShareText(Number number, Number prime);

// The name a shared answer is saved under: "quorvex-" + kind + "-" + each number + ".txt",
// such as "quorvex-primes-1-10.txt".
std::string shareFileNameOf(std::string_view kind, std::initializer_list<Number> numbers);

// prefix + number + " is " + prime: the form behind the next and previous sentences.
std::string primeRelationText(std::string_view prefix, Number number, Number prime);

// "Your 3-digit Random Prime"
std::string randomResultTitle(int digitCount);

} // namespace quorvex
