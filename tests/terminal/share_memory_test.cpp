// Sharing a long list costs what the sheet shows, and a save what it writes at a time: the
// bytes live at once are counted by replacing the allocation functions of this test program.
#include "entry/share_texts.hpp"
#include "launched_window_test.hpp"
#include "screens/results/list_results_view_controller.hpp"
#include "terminal/document_file_saver.hpp"
#include "test_environment.hpp"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <sstream>

namespace {

// Both counters are constant-initialized, so allocations made while other static objects are built
// already find them ready.
std::atomic<std::size_t> gLiveBytes{0};
std::atomic<std::size_t> gPeakBytes{0};

// Counts a block at its usable size rather than the size asked for, because operator delete can
// ask the block for that same number and take off exactly what was added. The nothrow form must
// test for null first, as the throw here would end the program from a noexcept function.
void* counted(void* block) {
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t live = gLiveBytes += ::malloc_usable_size(block);
    std::size_t peak = gPeakBytes.load();
    // A failed exchange loads the current peak into peak, so the test is made again: with live at
    // 500 and peak read as 400, another thread storing 600 ends the loop without lowering it.
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
    }
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    // malloc(0) may return null, which counted would report as out of memory, so an empty request
    // asks for one byte.
    return counted(std::malloc(size == 0 ? 1 : size));
}

void operator delete(void* block) noexcept {
    if (block != nullptr) {
        // The size has to be read before the free, while the block still exists.
        gLiveBytes -= ::malloc_usable_size(block);
        std::free(block);
    }
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    operator delete(block);
}

// The library's temporary buffers (stable_sort) take the nothrow forms: they come from the same
// functions as every other block, or a block would be freed by another allocator than made it.
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    void* const block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        counted(block);
    }
    return block;
}

void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept {
    operator delete(block);
}

namespace quorvex {
namespace {

namespace fs = std::filesystem;
using namespace keys;

// The most bytes live at once since it was made, beyond those live then.
class AllocationPeak {
public:
    // Sets the shared peak back to what is live now, so one measure runs at a time: read bytes()
    // before making the next AllocationPeak, as the first test does.
    AllocationPeak() : start_(gLiveBytes.load()) { gPeakBytes = start_; }
    std::size_t bytes() const { return gPeakBytes.load() - start_; }

private:
    std::size_t start_;
};

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The primes up to 2·10^6: 148,934 of them, 1.2 MB of share text, more than a copy takes.
class ShareMemoryTest : public LaunchedWindowTest {
protected:
    void SetUp() override {
        LaunchedWindowTest::SetUp();
        open(1);
        // The wait for the count means the finished list is already live when a test begins to
        // measure, so its numbers are part of start_ and not of the peak.
        ASSERT_TRUE(sendUntilShown("2000000\r1\r", "Count: 148934")) << grid->toText();
        screen = harness.topmostAs<ListResultsViewController>();
        ASSERT_TRUE(screen);
    }
    void share() {
        ASSERT_TRUE(screen);
        screen->shareBarButtonItem.lock()->performPrimaryAction();
        harness.settle();
        draw();
        sheet = harness.topmostAs<UIActivityViewController>();
        ASSERT_TRUE(sheet);
    }
    std::string expectedText() const {
        return primesBetweenShareText(1, 2000000, *screen->source) +
               "\n\nhttps://quorvex.example/app";
    }

    std::shared_ptr<ListResultsViewController> screen;
    std::shared_ptr<UIActivityViewController> sheet;
};

TEST_F(ShareMemoryTest, TheSheetAndItsKeysCostWhatItShows) {
    AllocationPeak opening;
    share();
    EXPECT_TRUE(shows("There are 148934 primes between"));
    EXPECT_TRUE(shows("Save to a file"));
    // The limit is below the 1.2 MB of the text, so building even one whole copy of it would fail
    // here.
    EXPECT_LT(opening.bytes(), kMiB) << "a frame costs some 0.5 MB whatever is shared";
    AllocationPeak keys;
    send(kTab);
    send(kTab);
    EXPECT_LT(keys.bytes(), kMiB) << "a frame costs some 0.5 MB whatever is shared";
}

TEST_F(ShareMemoryTest, CopySaysTheTextIsTooLongAndOffersSave) {
    share();
    AllocationPeak copying;
    ASSERT_TRUE(sheet->performActivity(UIActivityTypeCopyToPasteboard));
    draw();
    EXPECT_LT(copying.bytes(), 3 * kMiB) << "no more is read than the clipboard takes";
    EXPECT_TRUE(shows("The text is too long to copy. Save it to a file instead."));
    EXPECT_TRUE(harness.services().pasteboard->history.empty());
    EXPECT_EQ(harness.topmostAs<UIActivityViewController>(), sheet) << "the sheet stays";
    ASSERT_TRUE(sheet->performActivity(UIActivityTypeMail));
    draw();
    EXPECT_TRUE(shows("The text is too long to mail. Save it to a file instead."));
    EXPECT_TRUE(harness.services().mail->sent.empty());
}

// A scratch folder, removed with everything in it.
struct ScratchFolder {
    ScratchFolder() {
        // mkdtemp writes the unique name over the six X in place, so it needs a buffer of its own
        // to change.
        std::string pattern = (fs::temp_directory_path() / "quorvex-share-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(path)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }
    fs::path path;
};

class ShareSaveTest : public ShareMemoryTest {
protected:
    void SetUp() override {
        ShareMemoryTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone; without this check
        // the lines below would go on without a screen or sheet.
        if (HasFatalFailure()) {
            return;
        }
        PlatformServices services = harness.services().asPlatformServices();
        services.fileSaving = std::make_shared<DocumentFileSaver>(environmentOf({}));
        installPlatformServices(services);
        share();
        ASSERT_TRUE(sheet->performActivity(UIActivityTypeSaveToFile));
        sheet->pathField()->setText(path);
    }
    // Declared before path, whose initializer reads folder.path: members are built in the order of
    // declaration.
    ScratchFolder folder;
    std::string path = (folder.path / "primes.txt").string();
};

TEST_F(ShareSaveTest, StreamsTheTextToTheFileAndPutsItThereWhole) {
    AllocationPeak saving;
    sheet->save();
    EXPECT_EQ(sheet->stage(), UIActivityViewController::Stage::saving)
        << "a long save goes on over later turns";
    EXPECT_FALSE(fs::exists(path)) << "nothing is at the path until the file is whole";
    draw();
    EXPECT_TRUE(shows("Saving…"));
    // The sheet goes away when the save is done, and the peak is read before the file and the
    // expected text are loaded, which would count too.
    ASSERT_TRUE(harness.runUntil([&] { return !harness.topmostAs<UIActivityViewController>(); }));
    EXPECT_LT(saving.bytes(), 2 * kMiB);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), expectedText() + "\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"primes.txt"});
}

TEST_F(ShareSaveTest, EscStopsTheSaveAndLeavesNothing) {
    sheet->save();
    ASSERT_EQ(sheet->stage(), UIActivityViewController::Stage::saving);
    send(kEscape);
    EXPECT_EQ(sheet->stage(), UIActivityViewController::Stage::namingFile);
    EXPECT_TRUE(shows("Not saved."));
    // Lets pending work run out first, so that a late write or a temporary left behind would show
    // in the listing.
    harness.settle();
    EXPECT_TRUE(folder.names().empty()) << "neither the file nor its temporary remains";
}

} // namespace
} // namespace quorvex
