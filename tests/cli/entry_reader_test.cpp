/*
 * Checks how EntryReader cuts input into entries with their line numbers, and how it bounds the
 * text of a long one. Most tests go through readAll, which feeds a string in limited reads and
 * calls next() until it gives no value; the collected entries are then compared or parsed with
 * parseNumberEntry. The parameterized cases cover separators, line endings and the byte-order
 * mark, and the length tests cover what counts against kMaxEntryBytes. The last test drives the
 * reader directly, because readAll expects that no read failed.
 */
#include "cli/cli_tuning.hpp"
#include "cli/entry_reader.hpp"
#include "entry/number_entry.hpp"
#include "fake_channels.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvex::cli {
namespace {

struct ReadEntry {
    std::string text;
    std::size_t line;
    // Both flags default to false and take part in the comparison, so an expected entry written as
    // {"12", 1} also demands that the reader set neither.
    bool tooLong = false;
    bool allDigits = false;

    friend bool operator==(const ReadEntry&, const ReadEntry&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ReadEntry& entry) {
        return out << "{'" << entry.text << "' line " << entry.line
                   << (entry.tooLong ? " long" : "") << (entry.allDigits ? " digits" : "") << "}";
    }
};

std::vector<ReadEntry> readAll(const std::string& text, std::size_t chunk) {
    testing::StringInput input(text, chunk);
    EntryReader reader(input);
    std::vector<ReadEntry> entries;
    while (const auto entry = reader.next()) {
        // The text is copied into a string of its own, so collected entries do not depend on the
        // reader's storage.
        entries.push_back(
            {std::string(entry->text), entry->line, entry->tooLong, entry->allDigits});
    }
    // next() gives no value both at the end of input and after a read error; only failed() tells
    // them apart.
    EXPECT_FALSE(reader.failed());
    return entries;
}

struct ReaderCase {
    const char* name;
    std::string input;
    std::vector<ReadEntry> expected;
};

class EntryReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// Every case is read with reads of 1, 2, 3, 5 and 64 bytes, so that each boundary (inside a
// byte-order mark, between a carriage return and its line feed) is met.
TEST_P(EntryReaderTest, SplitsEntriesAndCountsLinesWhateverTheReadSizes) {
    for (const std::size_t chunk : {1U, 2U, 3U, 5U, 64U}) {
        EXPECT_EQ(readAll(GetParam().input, chunk), GetParam().expected) << "chunk " << chunk;
    }
}

// Spaces, tabs and line feeds separate entries, while U+00A0 and U+3000 stay inside them. One
// carriage return is dropped before a line feed or the end of input: "a\r\r\n" gives "a\r", and
// the final "5\r" gives "5", but "\r\r" before a space is kept whole. Literals are split after a
// byte-order mark because a hex escape would take in the digits that follow.
INSTANTIATE_TEST_SUITE_P(
    Input, EntryReaderTest,
    ::testing::Values(ReaderCase{"lines", "12\n7\nlast", {{"12", 1}, {"7", 2}, {"last", 3}}},
                      ReaderCase{"severalToALine",
                                 "12 13\t\t14\n  15  \n",
                                 {{"12", 1}, {"13", 1}, {"14", 1}, {"15", 2}}},
                      ReaderCase{"blankLinesHoldNone", "\n \t \n\n9\n\n", {{"9", 4}}},
                      ReaderCase{"carriageReturnBeforeLineFeed",
                                 "7 \r\n8\r\n9\r",
                                 {{"7", 1}, {"8", 2}, {"9", 3}}},
                      ReaderCase{"otherCarriageReturnsStay",
                                 "a\r\r\nb\rc\n\r\r 5\r",
                                 {{"a\r", 1}, {"b\rc", 2}, {"\r\r", 3}, {"5", 3}}},
                      ReaderCase{"byteOrderMarkSkipped",
                                 "\xEF\xBB\xBF"
                                 "12\n",
                                 {{"12", 1}}},
                      ReaderCase{"byteOrderMarkAlone", "\xEF\xBB\xBF", {}},
                      ReaderCase{"onlyAtTheStart",
                                 "1 \xEF\xBB\xBF"
                                 "2\n",
                                 {{"1", 1},
                                  {"\xEF\xBB\xBF"
                                   "2",
                                   1}}},
                      ReaderCase{"halfAMarkIsKept",
                                 "\xEF\xBB"
                                 "7\n",
                                 {{"\xEF\xBB"
                                   "7",
                                   1}}},
                      ReaderCase{"otherBlanksBelongToTheEntry",
                                 "\u00A024\u3000 4\u00A02",
                                 {{"\u00A024\u3000", 1}, {"4\u00A02", 1}}},
                      ReaderCase{"empty", "", {}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(EntryReaderLengthTest, ALongEntryIsCutAndTheNextEntriesStillArrive) {
    const std::string junk(300000, 'x');
    const std::string digits(300000, '9');
    // Reads of 4096 bytes spread each long entry over more than 70 reads. The "5" and "7" that
    // follow show that the rest of a cut entry is dropped and not returned as another entry, and
    // that line counting goes on correctly.
    const std::vector<ReadEntry> entries =
        readAll(junk + " 5\n" + digits + "\n-" + digits + " 7", 4096);
    // An assertion that stops the test, since the indexes below need all five entries.
    ASSERT_EQ(entries.size(), 5U);
    EXPECT_EQ(entries[0], (ReadEntry{junk.substr(0, kMaxEntryBytes), 1, true, false}));
    EXPECT_EQ(entries[1], (ReadEntry{"5", 1}));
    // A cut entry still reports that it was all digits, which sets a number that is too high apart
    // from junk like entries[0].
    EXPECT_EQ(entries[2], (ReadEntry{digits.substr(0, kMaxEntryBytes), 2, true, true}));
    EXPECT_TRUE(entries[3].tooLong);
    EXPECT_FALSE(entries[3].allDigits); // A negative number is not above the highest.
    EXPECT_EQ(entries[4], (ReadEntry{"7", 3}));
}

TEST(EntryReaderLengthTest, LeadingZerosAndSignDoNotCountAgainstTheLimit) {
    const std::string zeros(500000, '0');
    // The three entries are half a million zeros before 42, the same after a plus sign before 7,
    // and a U+00A0 followed by zeros alone. The last must keep at least one zero to be read as 0
    // and not as an empty entry.
    const std::vector<ReadEntry> entries =
        readAll(zeros + "42 +" + zeros + "7 \u00A0" + zeros + "\n", 1000);
    ASSERT_EQ(entries.size(), 3U);
    const std::vector<Number> values{42, 7, 0};
    for (std::size_t index = 0; index < entries.size(); ++index) {
        EXPECT_FALSE(entries[index].tooLong) << index;
        EXPECT_LE(entries[index].text.size(), kMaxEntryBytes);
        EXPECT_EQ(parseNumberEntry(entries[index].text), EntryResult(values[index])) << index;
    }
    // One significant digit more than the limit makes the entry too long, so skipping the zeros
    // does not lift the limit for the digits after them.
    const std::string tooMany(kMaxEntryBytes + 1, '1');
    EXPECT_TRUE(readAll(zeros + tooMany, 1000).at(0).tooLong);
}

TEST(EntryReaderLengthTest, BlanksAroundAnEntryDoNotCountAgainstTheLimit) {
    std::string blanks;
    for (int i = 0; i < 1000; ++i) {
        // Two bytes and three bytes in UTF-8, so 1000 rounds give 5000 bytes of blanks.
        blanks += "\u00A0\u3000";
    }
    // Shifted so that the limit falls inside a blank's bytes at different places.
    for (const std::string shift : {"", "\u00A0", "\u00A0\u00A0"}) {
        // The two plain spaces make three entries: blanks before 42, blanks after +31, and blanks
        // between 5 and 6. The shifts add 0, 2 or 4 bytes to each run.
        const std::vector<ReadEntry> entries = readAll(
            shift + blanks + "42 +31" + shift + blanks + " 5" + shift + blanks + "6", 4096);
        ASSERT_EQ(entries.size(), 3U);
        EXPECT_EQ(parseNumberEntry(entries[0].text), EntryResult(42)) << shift.size();
        EXPECT_EQ(parseNumberEntry(entries[1].text), EntryResult(31)) << shift.size();
        // Blanks inside an entry keep it from being a number, however few remain.
        EXPECT_FALSE(entries[2].tooLong);
        EXPECT_EQ(parseNumberEntry(entries[2].text), EntryResult(AlertReason::notNumeric))
            << shift.size();
        for (const ReadEntry& entry : entries) {
            EXPECT_LE(entry.text.size(), kMaxEntryBytes);
        }
    }
}

TEST(EntryReaderLengthTest, AReadErrorEndsTheEntriesAndIsKept) {
    // A read size of 8 delivers all three bytes at once, and the read after them returns -1. The
    // "2" has no line feed, yet it must arrive before the error ends the entries.
    testing::StringInput input("1\n2", 8, true);
    EntryReader reader(input);
    EXPECT_EQ(reader.next()->text, "1");
    EXPECT_EQ(reader.next()->text, "2");
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_TRUE(reader.failed());
}

} // namespace
} // namespace quorvex::cli
