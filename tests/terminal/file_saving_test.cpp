#include "terminal/document_file_saver.hpp"
#include "test_environment.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvex {
namespace {

namespace fs = std::filesystem;

// A scratch folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp writes the chosen name over the X's, so it needs a mutable string. The pointer
        // it returns leads into that string, and the assignment copies it before the string is
        // gone.
        std::string pattern = (fs::temp_directory_path() / "quorvex-save-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // Owner permissions come back first, because a folder without them could not be emptied.
        // The error_code overloads keep a failed cleanup from throwing out of the destructor.
        fs::permissions(path_, fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text can be read back on
    // the next line.
    std::ofstream(path, std::ios::binary) << text;
}

// A program `name` in `folder` that records its arguments in `name.args`, then runs `body`.
void addProgram(const ScratchFolder& folder, const std::string& name, const std::string& body) {
    const std::string path = folder / name;
    // Each argument goes on a line of its own beside the script, so an empty argument shows as an
    // empty line. A second run overwrites the record of the first.
    writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
}

std::string workingFolder() {
    return fs::current_path().string();
}

// What `xdg-user-dir DOCUMENTS` answers, and whether the documents folder is then suggested
// (else the working folder is). "DOCS" in the program stands for an existing folder.
struct FolderCase {
    const char* name;
    std::string program;
    bool documents;
};

// GoogleTest finds this by its name and the argument's namespace, and uses it to show a failing
// case by name instead of as raw bytes.
void PrintTo(const FolderCase& entry, std::ostream* out) {
    *out << entry.name;
}

class SuggestedPathTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SuggestedPathTest, IsInTheDocumentsFolderOnlyWhenXdgNamesOneThatExists) {
    const FolderCase& entry = GetParam();
    ScratchFolder tools;
    ScratchFolder documents;
    std::string program = entry.program;
    // Repeats until none is left, since the TwoLines program names the folder twice.
    for (std::size_t at; (at = program.find("DOCS")) != std::string::npos;) {
        program.replace(at, 4, documents.path().string());
    }
    // Without a program the tools folder stays empty, so a search of PATH finds nothing to run.
    if (!program.empty()) {
        addProgram(tools, "xdg-user-dir", program);
    }
    // The short limit keeps the NoAnswerInTime case from holding up the tests.
    DocumentFileSaver saver(environmentOf({{"PATH", tools.path().string()}}),
                            std::chrono::milliseconds(300));
    const std::string folder = entry.documents ? documents.path().string() : workingFolder();
    // The expected path has a single slash before the name, also when the program's answer already
    // ended with one.
    EXPECT_EQ(saver.suggestedPath("quorvex-check-91.txt"), folder + "/quorvex-check-91.txt");
    if (!program.empty()) {
        // Shows that the program was really asked, so a fallback to the working folder comes from
        // its answer and not from a call that never happened.
        EXPECT_EQ(readFile(tools / "xdg-user-dir.args"), "DOCUMENTS\n");
    }
}

// The first three answers differ only in form and lead to the same folder. AFailure and
// NoAnswerInTime print a good folder too, so there the exit status or the missing end alone must
// rule it out.
INSTANTIATE_TEST_SUITE_P(
    Answers, SuggestedPathTest,
    ::testing::Values(FolderCase{"AnExistingFolder", "printf '%s\\n' DOCS", true},
                      FolderCase{"WithATrailingSlash", "printf '%s\\n' DOCS/", true},
                      FolderCase{"WithoutALineFeed", "printf '%s' DOCS", true},
                      FolderCase{"AFolderThatDoesNotExist", "echo /nonexistent/Documents", false},
                      FolderCase{"Nothing", "true", false},
                      FolderCase{"ARelativePath", "echo Documents", false},
                      FolderCase{"TwoLines", "printf '%s\\n%s\\n' DOCS DOCS", false},
                      FolderCase{"AnEscapeSequence", "printf '%s\\033[2J\\n' DOCS", false},
                      FolderCase{"AFailure", "printf '%s\\n' DOCS; exit 1", false},
                      FolderCase{"NoAnswerInTime", "printf '%s\\n' DOCS; exec sleep 60", false},
                      FolderCase{"NoProgram", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

class SaveTest : public ::testing::Test {
protected:
    FileSaving save(const std::string& path, bool replace = false) {
        return saver.saveText(kText, path, replace);
    }
    // Names in the folder, so a test sees that no temporary file was left.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            found.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to compare with a plain
        // list.
        std::sort(found.begin(), found.end());
        return found;
    }

    // There is no line feed at the end, so a saved file holds this text plus one.
    static constexpr const char* kText = "The number 7 is prime\n\nhttps://example.org";
    ScratchFolder folder;
    // HOME is the scratch folder, which must therefore be declared above the saver: members are
    // initialised in the order of their declaration.
    DocumentFileSaver saver{environmentOf({{"HOME", folder.path().string()}})};
};

TEST_F(SaveTest, WritesANewFileEndingWithOneLineFeedAndNamesItsAbsolutePath) {
    struct Case {
        std::string text;
        std::string written;
    };
    std::vector<std::string> told;
    saver.setSaveObserver([&](const std::string& path) { told.push_back(path); });
    int number = 0;
    // A line feed is added only where the text lacks one at its end: "a\nb\n" stays as it is, and
    // an empty text becomes a single line feed.
    for (const Case& entry :
         {Case{"7 is prime", "7 is prime\n"}, Case{"a\nb\n", "a\nb\n"}, Case{"", "\n"}}) {
        const std::string path = folder / ("file" + std::to_string(++number) + ".txt");
        const FileSaving saving = saver.saveText(entry.text, path, false);
        EXPECT_EQ(saving.outcome, FileSaving::saved);
        EXPECT_EQ(saving.path, path);
        EXPECT_EQ(readFile(path), entry.written);
    }
    // The observer hears of each save once, in order, and with the absolute path.
    EXPECT_EQ(told, (std::vector<std::string>{folder / "file1.txt", folder / "file2.txt",
                                              folder / "file3.txt"}));
}

TEST_F(SaveTest, TakesHomeAndRelativePathsToAbsoluteOnes) {
    EXPECT_EQ(save("~/home.txt").path, folder / "home.txt");
    EXPECT_EQ(readFile(folder / "home.txt"), std::string(kText) + "\n");
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    const FileSaving relative = save("here.txt");
    // The working folder belongs to the whole process, so it is put back before the checks and
    // later tests do not inherit it.
    fs::current_path(before);
    EXPECT_EQ(relative.outcome, FileSaving::saved);
    EXPECT_EQ(relative.path, folder / "here.txt");
}

TEST_F(SaveTest, ReplacesAFileOnlyWhenAskedAndThenWhole) {
    const std::string path = folder / "old.txt";
    writeFile(path, "old\n");
    // Read and write for the owner alone differs from what a new file gets under a common umask
    // such as 022, so permissions that were not carried over would show.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    const FileSaving refused = save(path);
    EXPECT_EQ(refused.outcome, FileSaving::exists);
    EXPECT_EQ(refused.path, path);
    EXPECT_FALSE(refused.isSymbolicLink);
    EXPECT_EQ(readFile(path), "old\n");

    EXPECT_EQ(save(path, true).outcome, FileSaving::saved);
    EXPECT_EQ(readFile(path), std::string(kText) + "\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "the file keeps its permissions";
    EXPECT_EQ(names(), std::vector<std::string>{"old.txt"}) << "no temporary file is left";
}

TEST_F(SaveTest, NeverFollowsASymbolicLink) {
    const std::string target = folder / "target.txt";
    writeFile(target, "keep\n");
    const std::string link = folder / "link.txt";
    fs::create_symlink(target, link);
    const std::string dangling = folder / "dangling.txt";
    // A link may point to a name that does not exist. A check that follows links would call this
    // path free, and writing through it would make the target.
    fs::create_symlink(folder / "made-through-the-link.txt", dangling);

    for (const std::string& path : {link, dangling}) {
        const FileSaving refused = save(path);
        EXPECT_EQ(refused.outcome, FileSaving::exists) << path;
        EXPECT_TRUE(refused.isSymbolicLink) << path;
    }
    EXPECT_EQ(readFile(target), "keep\n");
    EXPECT_FALSE(fs::exists(folder / "made-through-the-link.txt"));

    // Replacing acts on the name in the folder, so the link gives way to a regular file.
    EXPECT_EQ(save(link, true).outcome, FileSaving::saved);
    EXPECT_FALSE(fs::is_symlink(link)) << "the link itself is replaced";
    EXPECT_EQ(readFile(link), std::string(kText) + "\n");
    EXPECT_EQ(readFile(target), "keep\n") << "what it pointed to is untouched";
}

TEST_F(SaveTest, FailuresSayWhatWentWrongWithThePathAndWriteNothing) {
    writeFile(folder / "plain.txt", "plain\n");
    struct Case {
        std::string path;
        bool replace;
        std::string problem;
    };
    const std::string root = folder.path().string();
    // The problems name the part of the path at fault: the missing folder rather than the file in
    // it, or the plain file that is used as a folder. /dev/null exists but is neither a folder nor
    // a regular file, so replacing it is refused even when asked for.
    const std::vector<Case> cases{
        {root + "/missing/a.txt", false,
         "Could not save " + root + "/missing/a.txt: the folder " + root +
             "/missing does not exist."},
        {root, true, "Could not save " + root + ": that is a folder."},
        {root + "/plain.txt/a.txt", false,
         "Could not save " + root + "/plain.txt/a.txt: part of " + root +
             "/plain.txt is not a folder."},
        {"/dev/null", true, "Could not save /dev/null: that is not a file."},
        {"", false, "Please enter where to save the file."},
    };
    for (const Case& entry : cases) {
        const FileSaving saving = save(entry.path, entry.replace);
        EXPECT_EQ(saving.outcome, FileSaving::failed) << entry.path;
        EXPECT_EQ(saving.problem, entry.problem);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"plain.txt"});
    EXPECT_EQ(readFile(folder / "plain.txt"), "plain\n");
}

// Paths that cannot name a file a user can find, type or see are refused with the reason,
// and nothing is made.
TEST_F(SaveTest, RefusesPathsThatCannotNameAFile) {
    struct Case {
        std::string path;
        std::string problem;
    };
    const std::string root = folder.path().string();
    // The bytes C2 9B are valid UTF-8 for U+009B, a control character above the ASCII range. FF
    // never occurs in UTF-8, and E2 82 begins a character of three bytes that the dot cuts short.
    // The name of 256 bytes is one over its limit. The last path has 4097 bytes and also holds a
    // name that is too long, so the length of the whole path is reported first.
    const std::vector<Case> cases{
        {"   ", "Please enter where to save the file."},
        {"\t ", "Please enter where to save the file."},
        {root + "/   ", "Please name the file."},
        {root + "/a\x1b[2Jb.txt", "The path cannot hold control characters."},
        {root + "/a\nb.txt", "The path cannot hold control characters."},
        {root + "/a\xc2\x9b.txt", "The path cannot hold control characters."},
        {root + "/a\xff.txt", "The path holds bytes that are not UTF-8 text."},
        {root + "/a\xe2\x82.txt", "The path holds bytes that are not UTF-8 text."},
        {root + "/" + std::string(256, 'a'), "A name in the path is too long: at most 255 bytes."},
        {"/" + std::string(4096, 'a'), "The path is too long: at most 4095 bytes."},
    };
    for (const Case& entry : cases) {
        const FileSaving saving = save(entry.path);
        EXPECT_EQ(saving.outcome, FileSaving::failed) << entry.path;
        EXPECT_EQ(saving.problem, entry.problem) << entry.path;
    }
    // The length of 8 is given because a string made from a plain literal would end at the NUL,
    // leaving only "/a".
    const FileSaving withNul = save(root + std::string("/a\0b.txt", 8));
    EXPECT_EQ(withNul.problem, "The path cannot hold control characters.");
    EXPECT_TRUE(names().empty());
    // U+FFFD is what decoders put in place of bad bytes, yet here it is properly encoded, so it
    // must not be taken for a decoding failure.
    EXPECT_EQ(save(root + "/caf\xc3\xa9 \xef\xbf\xbd.txt").outcome, FileSaving::saved)
        << "any other text names a file, U+FFFD included";
}

TEST_F(SaveTest, AProblemQuotesALongPathByItsEnd) {
    const std::string path =
        folder / (std::string(200, 'x') + "/" + std::string(200, 'y') + "/z.txt");
    // Each quoted path keeps its last 120 bytes. Taking 6 off the size drops "/z.txt", so the
    // folder's quote is 120 times y, while the file's is 114 times y and then "/z.txt".
    const FileSaving saving = save(path);
    EXPECT_EQ(saving.problem, "Could not save …" + path.substr(path.size() - 120) +
                                  ": the folder …" + path.substr(path.size() - 6 - 120, 120) +
                                  " does not exist.");
}

TEST_F(SaveTest, AFolderThatTakesNoNewFileIsSaidSo) {
    // The path is an existing regular file and replacing is allowed, so the save gets as far as
    // making its new file, which /proc takes from nobody, root included.
    const FileSaving saving = save("/proc/version", true);
    EXPECT_EQ(saving.outcome, FileSaving::failed);
    EXPECT_EQ(saving.problem, "Could not save /proc/version: no file can be made in /proc.");
}

TEST_F(SaveTest, AFileWrittenInPartsIsAtThePathOnlyWhenWholeAndDroppedLeavesNothing) {
    const std::string path = folder / "parts.txt";
    {
        // The start object owns the unfinished save, so the end of this block drops it without a
        // call to finish.
        FileSavingStart start = saver.startSaving(path, false);
        ASSERT_TRUE(start.file);
        EXPECT_TRUE(start.file->append("first, "));
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_TRUE(names().empty()) << "a save dropped unfinished leaves no file";
    FileSavingStart start = saver.startSaving(path, false);
    ASSERT_TRUE(start.file);
    start.file->append("first, ");
    start.file->append("second");
    // Plays another program that makes the file between the start and the finish. The path was
    // free at the start, so finish has to notice the newcomer itself.
    writeFile(path, "came meanwhile\n");
    const FileSaving late = start.file->finish();
    EXPECT_EQ(late.outcome, FileSaving::exists) << "what appeared meanwhile stays";
    EXPECT_EQ(readFile(path), "came meanwhile\n");
    start = saver.startSaving(path, true);
    start.file->append("first, ");
    start.file->append("second");
    EXPECT_EQ(readFile(path), "came meanwhile\n") << "the old text stays until the new is whole";
    EXPECT_EQ(start.file->finish().outcome, FileSaving::saved);
    // The finished save is destroyed before the folder is listed, which shows that its cleanup
    // leaves the saved file alone.
    start.file.reset();
    EXPECT_EQ(readFile(path), "first, second\n");
    EXPECT_EQ(names(), std::vector<std::string>{"parts.txt"});
}

TEST_F(SaveTest, AFolderWithoutWritePermissionIsSaidSo) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    fs::create_directory(folder / "locked");
    // Read and execute let the folder be entered and searched but take no new file. As it stays
    // empty, the scratch folder can still remove it.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string path = folder / "locked/a.txt";
    EXPECT_EQ(save(path).problem, "Could not save " + path + ": permission denied.");
}

} // namespace
} // namespace quorvex
