/*
 * Builds the English sentences and file names under which results are shared. Numbers become plain
 * decimal digits without grouping, and lists go through one joining function. The range text is
 * made of a lead and a list, so the lead can also be used alone.
 */
#include "entry/share_texts.hpp"

namespace quorvex {

namespace {

std::string decimal(std::uint64_t value) {
    return std::to_string(value);
}

} // namespace

std::string numberListText(std::span<const Number> numbers) {
    std::string text;
    for (const Number number : numbers) {
        // Text is empty only before the first number, as every number adds at least one digit; an
        // empty span gives an empty string.
        if (!text.empty()) {
            text += ", ";
        }
        text += decimal(number);
    }
    return text;
}

std::string primeShareText(Number number) {
    return "The number " + decimal(number) + " is prime";
}

std::string notPrimeShareText(Number number, Number divisor) {
    return "The number " + decimal(number) + " is not prime, as it divides by " + decimal(divisor);
}

// Repeated factors count separately: 12 with 2, 2, 3 is said to have 3 factors.
std::string factorsShareText(Number number, std::span<const Number> factors) {
    return "The number " + decimal(number) + " has " + decimal(factors.size()) +
           " factors\nThey are: " + numberListText(factors);
}

// The leads for one or more primes end in a line feed, ready for the list to follow. The lead for
// zero does not, since the list is then empty.
std::string primesBetweenLeadText(Number first, Number second, std::uint64_t count) {
    const std::string range = decimal(first) + "\nand\n" + decimal(second);
    if (count == 0) {
        return "There are no primes between\n" + range;
    }
    if (count == 1) {
        return "The only prime between\n" + range + "\nis\n";
    }
    return "There are " + decimal(count) + " primes between\n" + range + "\nThey are:\n";
}

std::string primesBetweenShareText(Number first, Number second, std::span<const Number> primes) {
    return primesBetweenLeadText(first, second, primes.size()) + numberListText(primes);
}

// The prefix must bring its own trailing space, because the number follows it directly.
std::string primeRelationText(std::string_view prefix, Number number, Number prime) {
    return std::string(prefix) + decimal(number) + " is " + decimal(prime);
}

std::string nextPrimeShareText(Number number, Number prime) {
    return primeRelationText("The next prime above ", number, prime);
}

std::string previousPrimeShareText(Number number, Number prime) {
    return primeRelationText("The previous prime below ", number, prime);
}

std::string randomResultTitle(int digitCount) {
    return "Your " + std::to_string(digitCount) + "-digit Random Prime";
}

// Numbers keep their given order: kind "list" with 3 and 10 gives "quorvex-list-3-10.txt".
std::string shareFileNameOf(std::string_view kind, std::initializer_list<Number> numbers) {
    std::string name = "quorvex-" + std::string(kind);
    for (const Number number : numbers) {
        name += '-' + std::to_string(number);
    }
    return name + ".txt";
}

} // namespace quorvex
