/*
 * Checks how LineReader splits input into lines, whatever the read sizes, line endings and line
 * lengths. The readAll helper collects lines until nextLine() gives no value and expects no
 * failure, so the read error test uses the reader directly.
 */
#include "cli/line_reader.hpp"
#include "fake_channels.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvex::cli {
namespace {

std::vector<std::string> readAll(const std::string& text, std::size_t chunk) {
    testing::StringInput input(text, chunk);
    LineReader reader(input);
    std::vector<std::string> lines;
    while (const auto line = reader.nextLine()) {
        // Copied, so that a stored line does not depend on the reader's later calls.
        lines.emplace_back(*line);
    }
    EXPECT_FALSE(reader.failed());
    return lines;
}

TEST(LineReaderTest, SplitsAtLineFeedsWhateverTheReadSizes) {
    const std::string text = "12\n\n  7 \r\nlast";
    const std::vector<std::string> expected{"12", "", "  7 ", "last"};
    for (const std::size_t chunk : {1U, 2U, 3U, 5U, 64U}) {
        EXPECT_EQ(readAll(text, chunk), expected) << "chunk " << chunk;
    }
}

TEST(LineReaderTest, AFinalLineFeedAddsNoEmptyLine) {
    EXPECT_EQ(readAll("1\n2\n", 3), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(readAll("", 3), std::vector<std::string>{});
    EXPECT_EQ(readAll("\n", 3), std::vector<std::string>{""});
}

TEST(LineReaderTest, OnlyALoneCarriageReturnBeforeTheLineFeedIsDropped) {
    // The last line is a lone carriage return without a line feed; it is dropped there too, but
    // the line still counts as an empty one.
    EXPECT_EQ(readAll("a\r\r\nb\rc\n\r", 2), (std::vector<std::string>{"a\r", "b\rc", ""}));
}

TEST(LineReaderTest, LinesLongerThanTheBufferArriveWhole) {
    const std::string longLine(300000, '9');
    // At most 50000 bytes arrive per read, so each long line is joined from at least six reads.
    EXPECT_EQ(readAll(longLine + "\n5\n" + longLine, 50000),
              (std::vector<std::string>{longLine, "5", longLine}));
}

TEST(LineReaderTest, AReadErrorEndsTheLinesAndIsKept) {
    // The read after the text fails, and the unfinished line "2" must still come out first.
    testing::StringInput input("1\n2", 8, true);
    LineReader reader(input);
    EXPECT_EQ(reader.nextLine(), "1");
    EXPECT_EQ(reader.nextLine(), "2");
    EXPECT_EQ(reader.nextLine(), std::nullopt);
    EXPECT_TRUE(reader.failed());
}

} // namespace
} // namespace quorvex::cli
