/*
 * Runs the quorvex command line in-process against in-memory channels and checks the exit status
 * and the exact text on standard output and standard error. Most cases go through runQuorvex,
 * which takes the arguments and optional standard input. Those that need a terminal, a failing
 * channel or a count of writes build the channels themselves and call runCommandLine. The expected
 * statuses are 0 when the work succeeds, 1 when an entry is refused or a channel fails, 2 for a
 * usage error and 141 for a closed pipe. JSON answers are parsed back before their fields are
 * compared.
 */
#include "../engine/allocation_counter.hpp"
#include "cli/command_line.hpp"
#include "engine/primality.hpp"
#include "engine/prime_range.hpp"
#include "entry/share_texts.hpp"
#include "fake_channels.hpp"
#include "json_lines.hpp"
#include "quorvex/version.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace quorvex::cli {
namespace {

using testing::runQuorvex;
using testing::RunResult;
using testing::StringInput;
using testing::StringOutput;
namespace json = quorvex::testing_json;

// The same title serves words that are not numbers and values that are too large. For the latter
// the error line appends a fact after it, so the tests below build their expected text as title
// plus fact.
constexpr const char* kNotNumericTitle = "Please enter numbers only";

// --- One command per group: sentences, JSON, plain, failures -----------------------------

TEST(CheckCommandTest, WritesTheShareSentenceOfEachNumber) {
    // The number 1 counts as prime throughout this tool, and later counts and lists depend on
    // that. The last argument is 2^64-1, the largest unsigned 64-bit value, whose smallest divisor
    // is 3.
    const RunResult result = runQuorvex({"check", "91", "7", "1", "18446744073709551615"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "The number 91 is not prime, as it divides by 7\n"
                          "The number 7 is prime\n"
                          "The number 1 is prime\n"
                          "The number 18446744073709551615 is not prime, as it divides by 3\n");
    EXPECT_EQ(result.err, "");
}

TEST(CheckCommandTest, JsonGivesTheVerdictAndTheDivisor) {
    // 18446744073709551557 is 2^64-59, the largest prime that fits in 64 bits, so the prime
    // verdict is checked at the very top of the range.
    const RunResult result = runQuorvex({"check", "--json", "91", "18446744073709551557"});
    ASSERT_EQ(result.status, 0);
    const auto lines = json::parseJsonLines(result.out);
    ASSERT_TRUE(lines) << result.out;
    ASSERT_EQ(lines->size(), 2U);
    // Numbers are compared as digit text. A double holds whole numbers exactly only up to 2^53, so
    // a 20-digit value that passed through one could come back changed.
    EXPECT_EQ(json::numberText((*lines)[0].at("number")), "91");
    EXPECT_FALSE((*lines)[0].at("isPrime").get<bool>());
    EXPECT_EQ(json::numberText((*lines)[0].at("isDivisibleBy")), "7");
    EXPECT_EQ(json::numberText((*lines)[1].at("number")), "18446744073709551557");
    EXPECT_TRUE((*lines)[1].at("isPrime").get<bool>());
}

TEST(CheckCommandTest, PlainNamesEachNumberWithPrimeOrTheSmallestDivisor) {
    // The output option may stand before the command, as here, or after it, as in the factorize
    // tests. 91 is 7 times 13, so its plain answer is the smaller factor, 7.
    EXPECT_EQ(runQuorvex({"--plain", "check", "91", "97", "4"}).out, "91: 7\n97: prime\n4: 2\n");
    EXPECT_EQ(runQuorvex({"-p", "check", "1"}).out, "1: prime\n");
}

TEST(CheckCommandTest, ZeroIsRefusedWithTheRangeRuleAlert) {
    const RunResult result = runQuorvex({"check", "0"});
    // A refused entry gives status 1, unlike a malformed command line, which gives 2. Scripts can
    // tell the two apart, so keep the distinction.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quorvex: argument 1: '0': Please enter a positive number\n");
}

TEST(FactorizeCommandTest, SentenceCountsRepeatsAndCallsSingleFactorsPrime) {
    // Repeated factors are counted one by one: 12 is 2 x 2 x 3, hence 3 factors. Where the list
    // would hold a single entry, as for 7 and 1, the sentence is the one that check writes.
    const RunResult result = runQuorvex({"factorize", "12", "7", "1", "8"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "The number 12 has 3 factors\nThey are: 2, 2, 3\n"
                          "The number 7 is prime\n"
                          "The number 1 is prime\n"
                          "The number 8 has 3 factors\nThey are: 2, 2, 2\n");
}

TEST(FactorizeCommandTest, JsonHasFactorsAndSuperscriptTexts) {
    // The third argument is 2^63, the longest factor list a 64-bit number can have: 63 twos. The
    // fourth is 2^64-1, which has seven distinct factors.
    const RunResult result = runQuorvex(
        {"factorize", "--json", "12", "1", "9223372036854775808", "18446744073709551615"});
    ASSERT_EQ(result.status, 0);
    const auto lines = json::parseJsonLines(result.out);
    ASSERT_TRUE(lines) << result.out;
    ASSERT_EQ(lines->size(), 4U);
    EXPECT_EQ(json::numberTexts((*lines)[0].at("factors")),
              (std::vector<std::string>{"2", "2", "3"}));
    // Equal factors are merged into one text with a superscript exponent, so 2, 2, 3 becomes a
    // squared 2 and a bare 3. An exponent of one is left out.
    EXPECT_EQ((*lines)[0].at("factorTexts").at(0).get<std::string>(), "2\u00B2");
    EXPECT_EQ((*lines)[0].at("factorTexts").at(1).get<std::string>(), "3");
    EXPECT_EQ(json::numberTexts((*lines)[1].at("factors")), (std::vector<std::string>{"1"}));
    EXPECT_EQ((*lines)[1].at("factorTexts").at(0).get<std::string>(), "1");
    EXPECT_EQ((*lines)[2].at("factors").size(), 63U);
    // Two superscript digits, 6 and 3, follow the 2. This covers exponents of more than one digit,
    // which take their characters from different Unicode blocks.
    EXPECT_EQ((*lines)[2].at("factorTexts").at(0).get<std::string>(), "2\u2076\u00B3");
    EXPECT_EQ(json::numberTexts((*lines)[3].at("factors")),
              (std::vector<std::string>{"3", "5", "17", "257", "641", "65537", "6700417"}));
}

TEST(FactorizeCommandTest, PlainPutsEachInputsFactorsOnOneLine) {
    // 360 is 2^3 x 3^2 x 5, written out with repeats in rising order. Plain output does not use
    // the superscript form, and 1 is given as its own factor.
    EXPECT_EQ(runQuorvex({"factorize", "--plain", "360", "1", "600851475143"}).out,
              "360: 2 2 2 3 3 5\n1: 1\n600851475143: 71 839 1471 6857\n");
}

TEST(NextCommandTest, FindsTheNextPrimeAndRefusesAboveTheLargestPrime) {
    // The refused entry is in the middle on purpose: the third number must still be answered,
    // while the status stays 1 because one entry failed. Positions in the message count from 1, so
    // the refusal names argument 2.
    const RunResult result =
        runQuorvex({"next", "13", "18446744073709551557", "18446744073709551556"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "The next prime above 13 is 17\n"
                          "The next prime above 18446744073709551556 is 18446744073709551557\n");
    EXPECT_EQ(result.err, "quorvex: argument 2: '18446744073709551557': Please enter a lower "
                          "number: There are no primes above 18446744073709551557 which are lower "
                          "than 18446744073709551615 (your device's limit)\n");
}

TEST(NextCommandTest, JsonWritesTheAlertInPlaceOfTheAnswer) {
    const RunResult result = runQuorvex({"next", "--json", "13", "18446744073709551615", "0"});
    EXPECT_EQ(result.status, 1);
    const auto lines = json::parseJsonLines(result.out);
    ASSERT_TRUE(lines) << result.out;
    // Three entries give three lines, refusals included, so a reader can match the lines to the
    // arguments by position.
    ASSERT_EQ(lines->size(), 3U);
    EXPECT_EQ(json::numberText((*lines)[0].at("nextPrime")), "17");
    EXPECT_EQ((*lines)[1].at("alert").get<std::string>(), "overLimit");
    EXPECT_EQ((*lines)[1].at("title").get<std::string>(), "Please enter a lower number");
    EXPECT_EQ((*lines)[1].at("message").get<std::string>(),
              "There are no primes above 18446744073709551615 which are lower than "
              "18446744073709551615 (your device's limit)");
    EXPECT_EQ((*lines)[2].at("alert").get<std::string>(), "notPositive");
}

TEST(PreviousCommandTest, FindsThePreviousPrimeAndRefusesBelowTwo) {
    // The previous prime below 2 is 1, since 1 counts as prime here. That makes 2 the lowest
    // accepted entry, and 1 is refused with a rule of its own rather than the positive number
    // rule.
    const RunResult result = runQuorvex({"previous", "3", "2", "1", "18446744073709551615"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "The previous prime below 3 is 2\n"
                          "The previous prime below 2 is 1\n"
                          "The previous prime below 18446744073709551615 is "
                          "18446744073709551557\n");
    EXPECT_EQ(result.err, "quorvex: argument 3: '1': Please enter 2 or higher\n");
}

TEST(PreviousCommandTest, JsonAndPlain) {
    // Comparing raw text also pins the order of the keys and the absence of spaces, which a parsed
    // comparison would miss.
    EXPECT_EQ(runQuorvex({"previous", "--json", "3"}).out, "{\"number\":3,\"previousPrime\":2}\n");
    // 114 and 90 lie in gaps between primes: 113 is followed by 127, and 89 by 97. The search
    // therefore has to pass several composites in one direction or the other.
    EXPECT_EQ(runQuorvex({"previous", "--plain", "114", "90"}).out, "114: 113\n90: 89\n");
    EXPECT_EQ(runQuorvex({"next", "-p", "114", "1"}).out, "114: 127\n1: 2\n");
}

// --- Standard input batches ---------------------------------------------------------------

TEST(BatchTest, ABadLineInTheMiddleIsReportedAndTheBatchGoesOn) {
    const RunResult result = runQuorvex({"check"}, "91\nabc\n  97\t\n\n-0\n25");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "The number 91 is not prime, as it divides by 7\n"
                          "The number 97 is prime\n"
                          "The number 25 is not prime, as it divides by 5\n");
    EXPECT_EQ(result.err, std::string("quorvex: line 2: 'abc': ") + kNotNumericTitle +
                              "\nquorvex: line 5: '-0': Please enter a positive number\n");
}

TEST(BatchTest, SeveralEntriesToALineAreAnsweredInOrderAndBlankLinesSkipped) {
    const RunResult result =
        runQuorvex({"factorize", "-p"}, "12 13\t14\n\n \t \n2^10 x 1e3\r\n  \n 91 ");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "12: 2 2 3\n13: 13\n14: 2 7\n1024: 2 2 2 2 2 2 2 2 2 2\n"
                          "1000: 2 2 2 5 5 5\n91: 7 13\n");
    EXPECT_EQ(result.err, std::string("quorvex: line 4: 'x': ") + kNotNumericTitle + "\n");
}

TEST(BatchTest, JsonKeepsOneLinePerEntryAndNamesRefusedOnes) {
    // Standard input entries carry a line field in their alert, while those from the command line
    // carry an argument field, checked further down with 1e20.
    const RunResult result = runQuorvex({"factorize", "--json"}, "12\nabc\n7\r\n");
    EXPECT_EQ(result.status, 1);
    const auto lines = json::parseJsonLines(result.out);
    ASSERT_TRUE(lines) << result.out;
    ASSERT_EQ(lines->size(), 3U);
    EXPECT_EQ(json::numberText((*lines)[0].at("number")), "12");
    EXPECT_EQ((*lines)[1].at("alert").get<std::string>(), "notNumeric");
    EXPECT_EQ((*lines)[1].at("title").get<std::string>(), kNotNumericTitle);
    EXPECT_EQ((*lines)[1].at("message").get<std::string>(),
              "No decimals (such as 0.3)\n\nNo negatives (such as -2)\n\nHighest number allowed: "
              "18446744073709551615");
    EXPECT_EQ((*lines)[1].at("entry").get<std::string>(), "abc");
    EXPECT_EQ(json::numberText((*lines)[1].at("line")), "2");
    EXPECT_EQ(json::numberText((*lines)[2].at("number")), "7");

    // 1e20 is well formed but exceeds 2^64-1, about 1.8e19. The alert then has a detail field with
    // the reason, the same fact that the error line shows after the title.
    const RunResult above = runQuorvex({"check", "-j", "7", "1e20"});
    const auto alert = json::parseJsonLines(above.out);
    ASSERT_TRUE(alert) << above.out;
    EXPECT_EQ((*alert)[1].at("entry").get<std::string>(), "1e20");
    EXPECT_EQ(json::numberText((*alert)[1].at("argument")), "2");
    EXPECT_EQ((*alert)[1].at("detail").get<std::string>(),
              "above 18446744073709551615, the largest number Quorvex works with");
}

TEST(BatchTest, JsonAlertsNameTheEntryInValidUtf8WithControlsEscaped) {
    // Pairs the raw bytes given as an entry with the text expected after the JSON has been parsed.
    struct Case {
        std::string entry;
        std::string decoded; // The entry as a JSON reader gets it back.
    };
    // A lone 0xFF is not valid UTF-8 and becomes the replacement character U+FFFD. The bytes C2 9B
    // are the valid encoding of U+009B, a control character that terminals may act on. That
    // literal is split because the 2 after it would otherwise be read as part of the hex escape.
    for (const Case& test : {Case{"\xff", "\uFFFD"},
                             Case{"\xc2\x9b"
                                  "2J",
                                  "\u009B2J"},
                             Case{"\x1b[2J", "\x1b[2J"}}) {
        const RunResult result = runQuorvex({"check", "-j", "--", test.entry});
        // JSON itself demands escapes only for controls below U+0020, so a plain JSON writer could
        // let U+009B through as raw bytes. The parsed comparison below would not notice, hence
        // this search of the raw output.
        EXPECT_EQ(result.out.find("\xc2\x9b"), std::string::npos);
        EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
        const auto lines = json::parseJsonLines(result.out); // Refuses invalid UTF-8.
        ASSERT_TRUE(lines) << result.out;
        EXPECT_EQ((*lines)[0].at("entry").get<std::string>(), test.decoded);
    }
}

TEST(BatchTest, AllGoodLinesExitZero) {
    // Leading zeros and a plus sign are accepted, and the answer shows the plain value. The
    // no-break space U+00A0 and the ideographic space U+3000 around 24 are treated as blanks,
    // though neither is ASCII.
    const RunResult result = runQuorvex({"next", "--plain"}, "0007\n+13\n\u00A024\u3000\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "7: 11\n13: 17\n24: 29\n");
    EXPECT_EQ(result.err, "");
}

TEST(BatchTest, ALongBatchIsWrittenInFewLargeWrites) {
    std::string input;
    for (int line = 0; line < 20000; ++line) {
        input += "7\n";
    }
    StringInput in(input, 4096);
    StringOutput out;
    StringOutput err;
    const std::vector<std::string> arguments{"check", "--plain"};
    ASSERT_EQ(runCommandLine(arguments, {in, out, err}), 0);
    // Each answer is 9 bytes with its newline. Checking the total first makes sure the small
    // number of writes below is not the result of lost output.
    EXPECT_EQ(out.text().size(), 20000 * std::string("7: prime\n").size());
    // 180000 bytes: two full buffers, and the rest.
    EXPECT_LE(out.writes(), 3U);
}

TEST(BatchTest, ATerminalGetsEachAnswerAsItComes) {
    StringInput in("7\n8\n9\n");
    // True makes the fake output pose as a terminal. Answers must then be written one at a time
    // and not gathered in a buffer, so that someone typing numbers sees each reply.
    StringOutput out(true);
    StringOutput err;
    const std::vector<std::string> arguments{"check", "--plain"};
    ASSERT_EQ(runCommandLine(arguments, {in, out, err}), 0);
    EXPECT_EQ(out.text(), "7: prime\n8: 2\n9: 3\n");
    // Three answers, three writes: a larger count would mean that lines are split, a smaller one
    // that answers are held back.
    EXPECT_EQ(out.writes(), 3U);
}

TEST(BatchTest, AReadErrorIsReported) {
    // The last argument makes reading fail once the text has been delivered. The 7 read before the
    // failure must still be answered, and the status must be 1 even though no entry was refused.
    StringInput in("7\n", 7, true);
    StringOutput out;
    StringOutput err;
    const std::vector<std::string> arguments{"check"};
    EXPECT_EQ(runCommandLine(arguments, {in, out, err}), 1);
    EXPECT_EQ(out.text(), "The number 7 is prime\n");
    // Only the start of the message is fixed, because the text after the colon is the reason for
    // the failure.
    EXPECT_NE(err.text().find("quorvex: cannot read standard input: "), std::string::npos);
}

// --- list ---------------------------------------------------------------------------------

TEST(ListCommandTest, SentenceInItsThreeFormsWithTheEndsOrdered) {
    // The ends are given in falling order and printed in rising order. The count of 5 includes the
    // 1. Zero, one and several primes each have their own wording, covered by the three checks
    // here.
    EXPECT_EQ(runQuorvex({"list", "10", "1"}).out,
              "There are 5 primes between\n1\nand\n10\nThey are:\n1, 2, 3, 5, 7\n");
    EXPECT_EQ(runQuorvex({"list", "24", "28"}).out, "There are no primes between\n24\nand\n28\n");
    EXPECT_EQ(runQuorvex({"list", "90", "100"}).out,
              "The only prime between\n90\nand\n100\nis\n97\n");
}

TEST(ListCommandTest, LongSentenceIsCountedFirstThenStreamed) {
    // The sentence opens with the count, so the count must be known before the first prime is
    // written. The output must match, byte for byte, the text built from a complete list of the
    // primes.
    const RunResult result = runQuorvex({"list", "2000000", "1"});
    ASSERT_EQ(result.status, 0);
    const std::vector<Number> primes = primesInRange(1, 2000000);
    EXPECT_EQ(result.out, primesBetweenShareText(1, 2000000, primes) + "\n");
}

TEST(ListCommandTest, PlainStreamsOnePrimePerLine) {
    // Both ends belong to the range, as 7 and 11 show. An empty range prints nothing at all in
    // plain form, with no message in its place.
    EXPECT_EQ(runQuorvex({"list", "--plain", "7", "11"}).out, "7\n11\n");
    EXPECT_EQ(runQuorvex({"list", "--plain", "24", "28"}).out, "");
    // The upper end is the largest 64-bit value, where a loop that steps past its end would wrap
    // round to zero. The only prime from 2^64-59 up is 2^64-59 itself.
    EXPECT_EQ(runQuorvex({"list", "--plain", "18446744073709551615", "18446744073709551557"}).out,
              "18446744073709551557\n");
}

TEST(ListCommandTest, JsonHasTheOrderedEndsTheCountAndThePrimes) {
    const RunResult result = runQuorvex({"--json", "list", "10", "1"});
    const auto lines = json::parseJsonLines(result.out);
    ASSERT_TRUE(lines) << result.out;
    ASSERT_EQ(lines->size(), 1U);
    EXPECT_EQ(json::numberText((*lines)[0].at("from")), "1");
    EXPECT_EQ(json::numberText((*lines)[0].at("to")), "10");
    EXPECT_EQ(json::numberText((*lines)[0].at("count")), "5");
    EXPECT_EQ(json::numberTexts((*lines)[0].at("primes")),
              (std::vector<std::string>{"1", "2", "3", "5", "7"}));
    // An empty range still has its primes array, and count comes after it. The order is pinned by
    // comparing the raw text.
    EXPECT_EQ(runQuorvex({"list", "--json", "24", "28"}).out,
              "{\"from\":24,\"to\":28,\"primes\":[],\"count\":0}\n");
}

TEST(ListCommandTest, CountOnly) {
    // There are 78498 primes up to 1000000, and the 1 makes 78499. With --count the JSON form
    // leaves out the primes array altogether.
    EXPECT_EQ(runQuorvex({"list", "1", "1000000", "--count"}).out, "78499\n");
    EXPECT_EQ(runQuorvex({"list", "--count", "--json", "1000000", "1"}).out,
              "{\"from\":1,\"to\":1000000,\"count\":78499}\n");
}

TEST(ListCommandTest, CountingInPiecesForTheProgressLineGivesTheSameCount) {
    // Standard error on a terminal makes a sieved count go piece by piece; this range is
    // narrow for its height, so it is sieved, and it takes several pieces, with an end that
    // falls inside the last one.
    StringInput in("");
    StringOutput out;
    StringOutput err(true);
    const std::vector<std::string> arguments{"list",          "--count", "1000000000000",
                                             "1000300000007", "-t",      "1"};
    // The expected value comes from one call to the engine over the whole range of 300000008
    // numbers. A piece boundary that skips a number or counts it twice would show as a difference.
    ASSERT_EQ(runCommandLine(arguments, {in, out, err}), 0);
    EXPECT_EQ(out.text(),
              std::to_string(countPrimesInRange(1'000'000'000'000ULL, 1'000'300'000'007ULL)) +
                  "\n");
}

TEST(ListCommandTest, CountingThroughPiWithTheProgressLineGivesTheSameCount) {
    StringInput in("");
    StringOutput out;
    StringOutput err(true);
    // There are 455052511 primes up to 10^10, and 168 of them lie below 1000, which leaves
    // 455052343. The 1 is outside this range, so it adds nothing.
    const std::vector<std::string> arguments{"list", "--count", "1000", "10000000000"};
    ASSERT_EQ(runCommandLine(arguments, {in, out, err}), 0);
    EXPECT_EQ(out.text(), "455052343\n");
}

TEST(ListCommandTest, ThreadsChangeNeitherTheListNorTheCount) {
    // One thread gives the reference list. With three, the parts must be joined in rising order
    // whichever thread finishes first, so the whole texts are compared.
    const RunResult one = runQuorvex({"list", "--plain", "-t", "1", "1000000000", "1030000000"});
    const RunResult three =
        runQuorvex({"list", "--plain", "--threads", "3", "1000000000", "1030000000"});
    EXPECT_EQ(one.status, 0);
    // Each line is ten digits and a newline, 11 bytes, so this size means more than 900000 primes.
    // It guards against two lists that are equal only because both are short.
    EXPECT_GT(one.out.size(), 10'000'000U);
    EXPECT_EQ(three.out, one.out);
    // Here the range starts at 1, so the result is the 455052511 primes up to 10^10 plus one.
    EXPECT_EQ(runQuorvex({"list", "--count", "-t", "2", "1", "10000000000"}).out, "455052512\n");
}

TEST(ListCommandTest, OneNumberListsFromOneAndEitherEndMayBeAnExpression) {
    EXPECT_EQ(runQuorvex({"list", "-p", "10"}).out, "1\n2\n3\n5\n7\n");
    EXPECT_EQ(runQuorvex({"list", "-c", "1e6"}).out, "78499\n");
    // 2^64 does not fit in 64 bits, yet it is allowed as a step as long as the final value fits.
    // The next check gives 2^64 alone, and that is refused.
    EXPECT_EQ(runQuorvex({"list", "-p", "2^64-1", "2^64-60"}).out, "18446744073709551557\n");
    const RunResult above = runQuorvex({"list", "1", "2^64"});
    EXPECT_EQ(above.status, 1);
    EXPECT_EQ(above.err, std::string("quorvex: argument 2: '2^64': ") + kNotNumericTitle +
                             ": above 18446744073709551615, the largest number Quorvex works "
                             "with\n");
    // A single number means a range from 1, so entering 1 makes both ends equal and falls under
    // the same number rule.
    EXPECT_EQ(runQuorvex({"list", "1"}).err, "quorvex: Same number entered twice\n");
}

TEST(ExpressionCommandTest, LongDigitRunsAreExactInEveryCommand) {
    // The two long numbers differ by 7, and adding 3 gives 10. Floating point would lose the 7 at
    // this size, so the answer is right only if the steps are computed exactly.
    const std::string ten = "10000000000000000000000000000000000000007-"
                            "10000000000000000000000000000000000000000+3";
    EXPECT_EQ(runQuorvex({"check", "-p", "--", ten}).out, "10: 2\n");
    EXPECT_EQ(runQuorvex({"factorize", "-p", "--", ten}).out, "10: 2 5\n");
    EXPECT_EQ(runQuorvex({"next", "-p", "--", ten}).out, "10: 11\n");
    // The second expression comes to 1, so the list runs from 1 to 10 with its ends given in
    // falling order.
    EXPECT_EQ(runQuorvex({"list", "-p", "--", ten, "2^128+1-2^128"}).out, "1\n2\n3\n5\n7\n");
    EXPECT_EQ(runQuorvex({"previous", "-p"}, "0*10^40+7\n2^128-2^128+7\n").out, "7: 5\n7: 5\n");
}

TEST(ExpressionCommandTest, ARefusalSaysWhetherTheValueOrAStepWasTooLarge) {
    struct Case {
        std::string entry;
        std::string fact; // What the error line adds to the title.
    };
    // The three refusals differ in their cause. The first value is -3 and gets the bare title;
    // 2^64 is a value above the limit. The third comes to 7, but its step 10^1000 has 1001 digits,
    // one more than is allowed.
    for (const Case& test : {
             Case{"27^44*(0)-3", ""}, // -3
             Case{"2^64", ": above 18446744073709551615, the largest number Quorvex works with"},
             Case{"10^1000*0+7",
                  ": a step of the expression has more than 1000 digits, the most Quorvex "
                  "evaluates"},
         }) {
        const RunResult result = runQuorvex({"check", "--", test.entry});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "quorvex: argument 1: '" + test.entry + "': " + kNotNumericTitle +
                                  test.fact + "\n");
    }
    // 9^9999 has over 9000 digits, so it fails on the step limit and not on the value limit. The
    // JSON detail has the same words as the error line, without the leading colon.
    const auto lines = json::parseJsonLines(runQuorvex({"next", "-j", "9^9999"}).out);
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[0].at("detail").get<std::string>(),
              "a step of the expression has more than 1000 digits, the most Quorvex evaluates");
}

// One refused call of list: the words after the command, and the alert name expected in the JSON
// answer.
struct PairFailureCase {
    std::vector<std::string> arguments;
    const char* alert;
};

class ListPairFailureTest : public ::testing::TestWithParam<PairFailureCase> {};

// A bad pair gives one alert for the pair as a whole, not one for each number. The title must also
// reach standard error, so the reason is seen even when standard output is redirected.
TEST_P(ListPairFailureTest, RefusesWithTheAlertOfThePairRule) {
    std::vector<std::string> arguments{"list", "--json"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const RunResult result = runQuorvex(arguments);
    EXPECT_EQ(result.status, 1);
    const auto lines = json::parseJsonLines(result.out);
    ASSERT_TRUE(lines) << result.out;
    ASSERT_EQ(lines->size(), 1U);
    EXPECT_EQ((*lines)[0].at("alert").get<std::string>(), GetParam().alert);
    EXPECT_NE(result.err.find((*lines)[0].at("title").get<std::string>()), std::string::npos);
}

// Equality is judged on values and not on spelling, so 5 and +5, or 2+3 and 5, are the same
// number. In the same way 3-3 is refused as zero. The double dash before 7 keeps -0 from being
// taken for an option.
INSTANTIATE_TEST_SUITE_P(PairRule, ListPairFailureTest,
                         ::testing::Values(PairFailureCase{{"", "abc"}, "noFirstNumber"},
                                           PairFailureCase{{"abc", ""}, "noSecondNumber"},
                                           PairFailureCase{{"x", "5"}, "notNumeric"},
                                           PairFailureCase{{"0", "7"}, "notPositive"},
                                           PairFailureCase{{"--", "7", "-0"}, "notPositive"},
                                           PairFailureCase{{"5", "+5"}, "sameNumberTwice"},
                                           PairFailureCase{{"2+3", "5"}, "sameNumberTwice"},
                                           PairFailureCase{{"", "2^"}, "noFirstNumber"},
                                           PairFailureCase{{"3-3", "7"}, "notPositive"},
                                           PairFailureCase{{"0"}, "notPositive"}));

// --- random -------------------------------------------------------------------------------

TEST(RandomCommandTest, GivesAPrimeWithTheRequestedDigits) {
    const RunResult result = runQuorvex({"random", "--json", "3"});
    ASSERT_EQ(result.status, 0);
    const auto lines = json::parseJsonLines(result.out);
    ASSERT_TRUE(lines) << result.out;
    EXPECT_EQ(json::numberText((*lines)[0].at("digits")), "3");
    const Number prime = std::stoull(json::numberText((*lines)[0].at("prime")));
    EXPECT_GE(prime, 101U);
    EXPECT_LE(prime, 907U);
    // The value drawn differs from run to run, so the test checks its properties, using the
    // engine's own primality test, rather than a fixed answer.
    EXPECT_TRUE(isPrimeNumber(prime));
}

TEST(RandomCommandTest, WithoutDigitsDrawsOneToTen) {
    const RunResult result = runQuorvex({"random", "--json"});
    const auto lines = json::parseJsonLines(result.out);
    ASSERT_TRUE(lines) << result.out;
    const int digits = std::stoi(json::numberText((*lines)[0].at("digits")));
    EXPECT_GE(digits, 1);
    EXPECT_LE(digits, 10);
    // The reported digit count must describe the prime that was drawn, so its text has to be
    // exactly that long.
    EXPECT_EQ(json::numberText((*lines)[0].at("prime")).size(), static_cast<std::size_t>(digits));
}

TEST(RandomCommandTest, SentenceAndPlain) {
    // One digit leaves four possible answers. The 1 is not among them, although check calls it
    // prime.
    const std::string plain = runQuorvex({"random", "--plain", "1"}).out;
    EXPECT_TRUE(plain == "2\n" || plain == "3\n" || plain == "5\n" || plain == "7\n") << plain;
    const std::string sentence = runQuorvex({"random", "20"}).out;
    // A 20-digit number that fits in 64 bits is at most 18446744073709551615, so it has to start
    // with 1.
    EXPECT_TRUE(sentence.starts_with("The number 1")) << sentence;
    EXPECT_TRUE(sentence.ends_with(" is prime\n")) << sentence;
    // The literal has two spaces where the number goes, so adding 20 gives the exact length of the
    // sentence with a 20-digit prime in it.
    EXPECT_EQ(sentence.size(), std::string("The number  is prime\n").size() + 20);
}

TEST(RandomCommandTest, CountAsksForSeveralPrimes) {
    const RunResult result = runQuorvex({"random", "4", "-n", "5", "--plain"});
    EXPECT_EQ(result.status, 0);
    std::istringstream lines(result.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        ASSERT_EQ(line.size(), 4U) << line;
        EXPECT_TRUE(isPrimeNumber(std::stoull(line))) << line;
    }
    EXPECT_EQ(count, 5);
    // The count may be written as 1e2, which is read as 100. Each prime gets its own JSON line.
    EXPECT_EQ(json::parseJsonLines(runQuorvex({"random", "--number", "1e2", "-j"}).out)->size(),
              100U);
}

TEST(RandomCommandTest, ADigitCountOutsideOneToTwentyIsAUsageError) {
    // The digit count is stricter than a number entry: 3.0 and 0x3 are refused even though one
    // could read a 3 in them. The double dash in the call below lets -1 arrive as a word and not
    // as an option.
    for (const char* digits : {"0", "21", "abc", "0x3", "-1", "3.0"}) {
        const RunResult result = runQuorvex({"random", "--", digits});
        EXPECT_EQ(result.status, 2) << digits;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("from 1 to 20"), std::string::npos) << result.err;
    }
}

TEST(RandomCommandTest, ACountThatIsNotAWholeNumberFromOneIsAUsageError) {
    for (const char* count : {"", "0", "x", "-3", "1.5"}) {
        // The word after -n is taken as its value even when it starts with a dash, so -3 is
        // reported as a bad count and not as an unknown option.
        const RunResult result = runQuorvex({"random", "2", "-n", count});
        EXPECT_EQ(result.status, 2) << count;
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with(
            "quorvex: the count of primes must be a whole number from 1 up, not '" +
            std::string(count) + "'"))
            << result.err;
    }
}

// --- Usage, help and version --------------------------------------------------------------

TEST(UsageTest, UsageErrorsExitTwoWithAHint) {
    // Among the mistakes are two output forms at once, list with no number or with three, an
    // output option with no command, and a thread count of 0. The last case shows that -t, which
    // list accepts, is refused by check.
    const std::vector<std::vector<std::string>> cases{{"bogus"},
                                                      {"check", "--nope", "5"},
                                                      {"--json", "--plain", "check", "5"},
                                                      {"list"},
                                                      {"list", "1", "2", "3"},
                                                      {"--json"},
                                                      {"random", "3", "4"},
                                                      {"list", "-t", "0", "1", "9"},
                                                      {"list", "--threads", "x", "1", "9"},
                                                      {"check", "-t", "2", "5"}};

    for (const auto& arguments : cases) {
        const RunResult result = runQuorvex(arguments);
        EXPECT_EQ(result.status, 2) << arguments.front();
        // Nothing may reach standard output, since a program reading from a pipe would take the
        // message for an answer.
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("quorvex: ")) << result.err;
        EXPECT_TRUE(result.err.ends_with("Try 'quorvex --help' for more information.\n"))
            << result.err;
    }
    EXPECT_EQ(runQuorvex({"bogus"}).err,
              "quorvex: 'bogus' is not a command\nTry 'quorvex --help' for more information.\n");
}

TEST(UsageTest, UsageErrorsNameTheWrongWordAndSuggestTheNearestCommand) {
    // An option before the command is reported alone, while one after it is reported with the
    // command's name. So -V, valid on its own, is unknown after random. A suggestion needs a near
    // match: lsit leads to list, but prime is not close enough to a command to get one.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x", "check", "5"}, "unknown option '-x'"},
        {{"5", "check"}, "'5' is not a command"},
        {{"check", "--nope", "5"}, "unknown option '--nope' for check"},
        {{"random", "-V"}, "unknown option '-V' for random"},
        {{"chek", "5"}, "'chek' is not a command; did you mean check?"},
        {{"factorise"}, "'factorise' is not a command; did you mean factorize?"},
        {{"prev", "5"}, "'prev' is not a command; did you mean previous?"},
        {{"lsit"}, "'lsit' is not a command; did you mean list?"},
        {{"nxet"}, "'nxet' is not a command; did you mean next?"},
        {{"ranodm"}, "'ranodm' is not a command; did you mean random?"},
        {{"prime"}, "'prime' is not a command"},
        {{"--json"}, "a command is required, such as 'quorvex check 97'"},
        {{"random", "-n", "0"}, "the count of primes must be a whole number from 1 up, not '0'"},
    };
    for (const auto& [arguments, message] : cases) {
        const RunResult result = runQuorvex(arguments);
        EXPECT_EQ(result.status, 2) << arguments.front();
        EXPECT_EQ(result.err,
                  "quorvex: " + message + "\nTry 'quorvex --help' for more information.\n");
    }
}

TEST(UsageTest, HelpForTheToolAndEachCommand) {
    for (const char* command : {"check", "factorize", "next", "previous", "list", "random"}) {
        const RunResult result = runQuorvex({command, "--help"});
        // Help that was asked for is an answer, not an error: status 0, on standard output, with
        // nothing on standard error.
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.out.find(std::string("Usage: quorvex ") + command), std::string::npos)
            << result.out;
        EXPECT_EQ(result.err, "");
    }
    const RunResult tool = runQuorvex({"--help"});
    EXPECT_EQ(tool.status, 0);
    for (const char* command : {"check", "factorize", "next", "previous", "list", "random"}) {
        // The line break, the two-space indent and the space after the name tie the match to a row
        // of the command table, so the same word inside a sentence does not count.
        EXPECT_NE(tool.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    }
    // Calling the tool with no arguments prints the same help, whereas an output option with no
    // command, as tested above, is a usage error.
    EXPECT_EQ(runQuorvex({}).out, tool.out);
}

TEST(UsageTest, VersionComesFromTheProject) {
    for (const char* option : {"--version", "-V"}) {
        const RunResult result = runQuorvex({option});
        EXPECT_EQ(result.status, 0);
        // The expected text is built from kVersion, so a new version number needs no change here.
        EXPECT_EQ(result.out, std::string("quorvex ") + kVersion + "\n");
    }
}

TEST(UsageTest, DoubleDashHandsDashedEntriesToTheParser) {
    EXPECT_EQ(runQuorvex({"check", "--", "-0"}).status, 1);
    // Words after the double dash are entries even when they look like options. --json is
    // therefore refused as a number, and the answer for 5 stays in plain form.
    EXPECT_EQ(runQuorvex({"check", "--plain", "5", "--", "-0", "--json"}).out, "5: prime\n");
    // Only the first double dash is a separator; the second is an entry and is refused as one.
    // Numbering starts after the separator, so -0 is argument 1. For previous, zero breaks the
    // rule of 2 or higher.
    const RunResult result = runQuorvex({"previous", "--plain", "--", "-0", "-", "--", "+3"});
    EXPECT_EQ(result.out, "3: 2\n");
    EXPECT_EQ(result.err, "quorvex: argument 1: '-0': Please enter 2 or higher\n"
                          "quorvex: argument 2: '-': Please enter numbers only\n"
                          "quorvex: argument 3: '--': Please enter numbers only\n");
}

// --- Failing output -----------------------------------------------------------------------

TEST(OutputFailureTest, AClosedPipeStopsTheWorkQuietlyButNotAsASuccess) {
    StringInput in("");
    StringOutput out;
    // The first write succeeds and the next fails as if the reader had gone. The range reaches up
    // to 2^64-1, far too long to list, so the call returns in reasonable time only if the failure
    // stops the work.
    out.failAfter(1, EPIPE);
    StringOutput err;
    const std::vector<std::string> arguments{"list", "--plain", "1", "18446744073709551615"};
    // 141 is 128 plus 13, the number of SIGPIPE, which is how a shell reports a program ended by
    // that signal.
    EXPECT_EQ(runCommandLine(arguments, {in, out, err}), 141); // As if SIGPIPE had ended it.
    // Exactly one refused write shows that output is not tried again after the pipe has closed.
    EXPECT_EQ(out.refusedWrites(), 1U);
    EXPECT_EQ(err.text(), "");
}

TEST(OutputFailureTest, AFullDiskIsReported) {
    StringInput in("");
    StringOutput out;
    // Even the first write fails. The answer to 7 was worked out correctly but never delivered, so
    // the status must be 1 and not 0.
    out.failAfter(0, ENOSPC);
    StringOutput err;
    const std::vector<std::string> arguments{"check", "7"};
    EXPECT_EQ(runCommandLine(arguments, {in, out, err}), 1);
    // The reason is taken from strerror, as its wording differs between systems.
    EXPECT_EQ(err.text(), std::string("quorvex: cannot write standard output: ") +
                              std::strerror(ENOSPC) + "\n");
}

// --- Hostile or careless input -------------------------------------------------------------

TEST(HostileInputTest, AnEndlessLineCostsFlatMemoryAndTheBatchGoesOn) {
    // The byte that fills the long line, the part of it the message should show, and the fact
    // expected after the title.
    struct Case {
        char fill;
        std::string shown; // The first 40 bytes, escaped.
        std::string fact;
    };
    std::string nulBytes;
    // The message is cut after 40 bytes of input, counted before escaping. Each NUL byte is shown
    // as four characters, so the visible part is 160 characters long here.
    for (int index = 0; index < 40; ++index) {
        nulBytes += "\\x00";
    }
    const std::string aboveLimit =
        ": above 18446744073709551615, the largest number Quorvex works with";
    // A line of nines is a proper number, only too large, so it must be reported as above the
    // limit. NUL bytes and letters are not numbers and get the title alone.
    for (const Case& line : {Case{'\0', nulBytes, ""}, Case{'x', std::string(40, 'x'), ""},
                             Case{'9', std::string(40, '9'), aboveLimit}}) {
        // A line of 64 MiB, then one more entry.
        testing::GeneratedInput in(line.fill, std::uint64_t{64} << 20, "\n7\n");
        StringOutput out;
        StringOutput err;
        const std::vector<std::string> arguments{"check"};
        const std::uint64_t before = testing_support::allocatedBytes();
        EXPECT_EQ(runCommandLine(arguments, {in, out, err}), 1);
        // Less than 1 MiB may be allocated while 64 MiB go by, so the line cannot be stored whole.
        // It has to be judged as it streams past, keeping only its beginning for the message.
        EXPECT_LT(testing_support::allocatedBytes() - before, std::uint64_t{1} << 20);
        EXPECT_EQ(out.text(), "The number 7 is prime\n");
        EXPECT_EQ(err.text(), "quorvex: line 1: '" + line.shown + "...': " + kNotNumericTitle +
                                  line.fact + "\n");
    }
}

TEST(HostileInputTest, ControlCharactersReachStandardErrorEscaped) {
    // The command line and input of one run, with the complete standard error text it must give.
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string err;
    };
    const std::string hint = "\nTry 'quorvex --help' for more information.\n";
    // The cases reach standard error by different routes: a refused argument, a refused input
    // line, a bad digit count, an unknown command and an unknown option. Escapes are written byte
    // by byte, so U+009B appears as \xc2\x9b. Raw, these sequences could retitle, clear or
    // recolour the terminal.
    for (const Case& test : {
             Case{{"check", "\x1b]2;X\x07"},
                  "",
                  "quorvex: argument 1: '\\x1b]2;X\\x07': Please enter numbers only\n"},
             Case{{"next"},
                  "5 \x1b[2J\xc2\x9b"
                  "1m\n",
                  "quorvex: line 1: '\\x1b[2J\\xc2\\x9b1m': Please enter numbers only\n"},
             Case{{"random", "\x1b]2;X\x07"},
                  "",
                  "quorvex: the digit count must be a whole number from 1 to 20, not "
                  "'\\x1b]2;X\\x07'" +
                      hint},
             Case{{"\x1b[31mcheck"}, "", "quorvex: '\\x1b[31mcheck' is not a command" + hint},
             Case{{"check", "--\x1b[0m"},
                  "",
                  "quorvex: unknown option '--\\x1b[0m' for check" + hint},
         }) {
        const RunResult result = runQuorvex(test.arguments, test.input);
        // Both failure statuses occur here, 1 for refused entries and 2 for usage errors, so the
        // check is only that the run did not succeed.
        EXPECT_NE(result.status, 0);
        EXPECT_EQ(result.err, test.err);
    }
}

TEST(HostileInputTest, AByteOrderMarkStartingTheInputIsSkipped) {
    // The three bytes EF BB BF are the UTF-8 byte order mark that some editors put at the start of
    // a file. Left in place they would stick to the 7 and get it refused. The literal is split so
    // that the 7 is not read as part of the last hex escape.
    const RunResult result = runQuorvex({"check", "-p"}, "\xEF\xBB\xBF"
                                                         "7 9\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "7: prime\n9: 3\n");
    EXPECT_EQ(result.err, "");
}

} // namespace
} // namespace quorvex::cli
