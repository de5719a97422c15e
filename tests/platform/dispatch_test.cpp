/*
 * Checks the main queue's turns and wake descriptor, the worker threads behind serial queues, and
 * holding serial work back until a test releases it. Blocks for the main queue run when the test
 * turns the run loop, directly or through the harness, so their results need no lock. Blocks on
 * serial queues run on a worker, so tests either lock what they share with it or wait for the work
 * to finish before reading. Most locals are captured by reference and must outlive the blocks that
 * use them.
 */
#include "platform/testing/toolkit_harness.hpp"

#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorvex {
namespace {

bool descriptorReadable(int fd) {
    pollfd descriptor{fd, POLLIN, 0};
    // The zero timeout makes poll report the present state without waiting; 1 is the number of
    // descriptors with something to report.
    return ::poll(&descriptor, 1, 0) == 1;
}

std::string currentThreadName() {
    // Linux limits a thread name to 16 bytes including the closing zero, so this buffer holds the
    // longest one.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(MainQueue, RunsBlocksInSubmissionOrderOnTheMainThread) {
    ToolkitHarness harness;
    std::vector<int> order;
    bool allOnMain = true;
    for (int i = 0; i < 5; ++i) {
        // The index is captured by value, because the loop is over before any of these blocks
        // runs.
        DispatchQueue::main().asyncBlock([&, i] {
            allOnMain = allOnMain && isMainThread();
            order.push_back(i);
        });
    }
    // A block submitted from another thread joins the end of the queue.
    std::thread([&] { DispatchQueue::main().asyncBlock([&] { order.push_back(5); }); }).join();
    // The helper thread was joined before the loop turns, so its block is already queued behind
    // the other five and 5 comes last.
    ASSERT_TRUE(harness.runUntil([&] { return order.size() == 6; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(allOnMain);
}

TEST(MainQueue, BlocksSubmittedDuringATurnWaitForTheNextTurn) {
    ToolkitHarness harness;
    std::vector<std::string> order;
    DispatchQueue::main().asyncBlock([&] {
        order.push_back("outer");
        DispatchQueue::main().asyncBlock([&] { order.push_back("inner"); });
    });
    DispatchQueue::main().asyncBlock([&] { order.push_back("second"); });
    // A turn takes the blocks that were waiting when it began and returns how many it ran: two
    // here, as "inner" was submitted during the turn.
    EXPECT_EQ(RunLoop::main().runOnce(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "second"}));
    EXPECT_TRUE(RunLoop::main().hasPendingBlocks());
    RunLoop::main().runOnce();
    EXPECT_EQ(order.back(), "inner");
}

TEST(MainQueue, WakeDescriptorIsReadableExactlyWhileBlocksArePending) {
    ToolkitHarness harness;
    ASSERT_TRUE(harness.settle());
    const int fd = RunLoop::main().wakeFileDescriptor();
    // One more turn takes any wake left over from settling, so the check starts from a quiet
    // descriptor.
    RunLoop::main().runOnce();
    EXPECT_FALSE(descriptorReadable(fd));
    std::thread([] { DispatchQueue::main().asyncBlock([] {}); }).join();
    // The join guarantees that the block and its wake were submitted before the descriptor is
    // polled.
    EXPECT_TRUE(descriptorReadable(fd));
    RunLoop::main().runOnce();
    EXPECT_FALSE(descriptorReadable(fd));
}

TEST(MainQueue, PendingTurnsTakeAWakeWithNoBlockBehindIt) {
    ToolkitHarness harness;
    ASSERT_TRUE(harness.settle());
    const int fd = RunLoop::main().wakeFileDescriptor();
    // Serial work that finished, or a block run before its wake was written: the descriptor
    // is readable with nothing pending, and a loop polling it must not find it so again.
    RunLoop::main().wake();
    ASSERT_TRUE(descriptorReadable(fd));
    // No turn had a block to run, so the count is 0, but the wake must have been consumed all the
    // same.
    EXPECT_EQ(RunLoop::main().runPendingTurns(64), 0U);
    EXPECT_FALSE(descriptorReadable(fd));
    // Blocks that submit blocks run for the turns given, and what is left stays announced.
    int depth = 0;
    std::function<void()> nest = [&] {
        ++depth;
        DispatchQueue::main().asyncBlock(nest);
    };
    DispatchQueue::main().asyncBlock(nest);
    // Each turn runs one block, which queues its successor: three turns bring depth to 3 and leave
    // a fourth block waiting, so the descriptor stays readable.
    EXPECT_EQ(RunLoop::main().runPendingTurns(3), 3U);
    EXPECT_EQ(depth, 3);
    EXPECT_TRUE(descriptorReadable(fd));
    // The waiting block refers to depth and nest, which end with this test, so it must be dropped
    // before they do.
    RunLoop::main().discardPendingBlocks();
}

TEST(MainQueue, RunUntilGivesUpAtItsBound) {
    ToolkitHarness harness;
    EXPECT_FALSE(harness.runUntil([] { return false; }, std::chrono::milliseconds(30)));
}

TEST(SerialQueue, RunsBlocksInOrderOnOneWorkerNamedAfterItsLabel) {
    ToolkitHarness harness;
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::vector<std::string> names;
    {
        DispatchQueue queue("download", DispatchQoS::userInitiated);
        for (int i = 0; i < 20; ++i) {
            queue.asyncBlock([&, i] {
                const std::lock_guard lock(mutex);
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
                names.push_back(currentThreadName());
            });
        }
        // The queue goes out of scope here; its blocks still run.
    }
    // Waits for the worker to finish all 20 blocks; after that the vectors can be read without the
    // lock.
    ASSERT_TRUE(harness.finishSerialWork());
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) {
        expected[i] = i;
    }
    EXPECT_EQ(order, expected);
    for (std::size_t i = 0; i < threads.size(); ++i) {
        EXPECT_EQ(threads[i], threads.front());
        EXPECT_EQ(names[i], "download");
    }
    EXPECT_NE(threads.front(), std::this_thread::get_id());
}

// A Linux thread name has room for 15 characters, so the 25 of this label are cut after
// "a-rather-long-q".
TEST(SerialQueue, LongLabelsAreCutToTheThreadNameLimit) {
    ToolkitHarness harness;
    std::string name;
    auto queue = std::make_shared<DispatchQueue>("a-rather-long-queue-label", DispatchQoS::utility);
    queue->asyncBlock([&] { name = currentThreadName(); });
    queue.reset();
    ASSERT_TRUE(harness.finishSerialWork());
    EXPECT_EQ(name, "a-rather-long-q");
}

TEST(SerialQueue, AnswerReachesTheMainQueueAfterTheWork) {
    ToolkitHarness harness;
    std::vector<std::string> events;
    DispatchQueue queue("download", DispatchQoS::userInitiated);
    queue.asyncBlock([&] {
        const std::string answer = std::to_string(6 * 7);
        // The answer is copied into the inner block, because the worker's local is gone by the
        // time the main queue runs it.
        DispatchQueue::main().asyncBlock([&, answer] {
            events.push_back("answer " + answer + (isMainThread() ? " on main" : ""));
        });
    });
    ASSERT_TRUE(harness.runUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"answer 42 on main"}));
}

TEST(HeldWork, WaitsUntilReleasedAndKeepsWhatItCapturedAlive) {
    ToolkitHarness harness;
    harness.holdSerialWork();
    auto screen = std::make_shared<UIViewController>();
    const std::weak_ptr<UIViewController> watch = screen;
    std::atomic<bool> ran{false};
    {
        DispatchQueue queue("download", DispatchQoS::userInitiated);
        // The block holds its own shared pointer to the screen. Once the test drops its own below,
        // this capture is what keeps the screen alive.
        queue.asyncBlock([screen, &ran] { ran = screen != nullptr; });
    }
    screen.reset();
    // Settling must not run held work, so the flag stays false and the weak pointer stays valid.
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(ran);
    ASSERT_FALSE(watch.expired());
    const auto held = harness.heldSerialWork();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].label, "download");
    EXPECT_EQ(held[0].qos, DispatchQoS::userInitiated);
    // A held block counts as unfinished although no worker has started it.
    EXPECT_EQ(DispatchQueue::unfinishedSerialWork(), 1u);

    EXPECT_EQ(harness.releaseSerialWork(), 1u);
    ASSERT_TRUE(harness.finishSerialWork());
    EXPECT_TRUE(ran);
    // With the block run and destroyed, its capture was the last owner, so the screen is gone.
    EXPECT_TRUE(watch.expired());
}

TEST(HeldWork, ReleasedBlocksKeepTheirQueueOrder) {
    ToolkitHarness harness;
    harness.holdSerialWork();
    std::mutex mutex;
    std::vector<int> order;
    DispatchQueue queue("download", DispatchQoS::userInitiated);
    for (int i = 0; i < 3; ++i) {
        queue.asyncBlock([&, i] {
            const std::lock_guard lock(mutex);
            order.push_back(i);
        });
    }
    EXPECT_EQ(harness.releaseSerialWork(1), 1u);
    // The worker may be writing while this condition is checked, so it takes the same lock as the
    // block.
    ASSERT_TRUE(harness.runUntil([&] {
        const std::lock_guard lock(mutex);
        return order.size() == 1;
    }));
    // Without a number, all that is still held is released: one of the three went before, so two
    // remain.
    EXPECT_EQ(harness.releaseSerialWork(), 2u);
    ASSERT_TRUE(harness.finishSerialWork());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(HeldWork, BlocksSubmittedAfterHoldingStopsWaitBehindTheirQueuesHeldBlocks) {
    ToolkitHarness harness;
    harness.holdSerialWork();
    std::mutex mutex;
    std::vector<int> order;
    DispatchQueue queue("download", DispatchQoS::userInitiated);
    const auto record = [&](int value) {
        return [&, value] {
            const std::lock_guard lock(mutex);
            order.push_back(value);
        };
    };
    for (int i = 0; i < 3; ++i) {
        queue.asyncBlock(record(i));
    }
    EXPECT_EQ(harness.releaseSerialWork(1), 1u);
    DispatchQueue::setHoldingSerialWork(false);
    queue.asyncBlock(record(3));
    // Block 0 was released, 1 and 2 are still held, and 3 joins them although holding is off. Were
    // it to run at once, it would overtake them and break the queue's order.
    EXPECT_EQ(harness.heldSerialWork().size(), 3u);
    EXPECT_EQ(harness.releaseSerialWork(), 3u);
    ASSERT_TRUE(harness.finishSerialWork());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// Whether the thread with this id still runs in this process. A joined thread's task may
// linger for a moment after the join, so this waits, within a generous bound, for it to go.
bool threadEnds(pid_t tid) {
    // Linux keeps one directory here for each thread of the process, named after its thread id, so
    // the path disappears with the thread.
    const std::filesystem::path task = "/proc/self/task/" + std::to_string(tid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::exists(task)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

TEST(SerialQueue, FinishingJoinsEveryWorkerEvenOfQueuesStillInUse) {
    ToolkitHarness harness;
    // The workers themselves are watched, not the process's thread count: a sanitizer may
    // run threads of its own.
    std::mutex mutex;
    std::vector<pid_t> workers;
    const auto recordWorker = [&] {
        const std::lock_guard lock(mutex);
        // The kernel's thread id is needed here, since /proc uses it for its directory names;
        // std::thread::id would not do.
        workers.push_back(::gettid());
    };
    DispatchQueue kept("kept", DispatchQoS::utility);
    kept.asyncBlock(recordWorker);
    for (int i = 0; i < 20; ++i) {
        // The temporary queue is destroyed at the end of the statement, while its block may still
        // be waiting, and the block must run nevertheless.
        DispatchQueue("one-shot", DispatchQoS::userInitiated).asyncBlock(recordWorker);
    }
    ASSERT_TRUE(DispatchQueue::finishSerialQueues(std::chrono::seconds(10)));
    // One block on the kept queue and 20 on one-shot queues make 21. The workers have finished, so
    // no lock is needed.
    ASSERT_EQ(workers.size(), 21u);
    for (const pid_t worker : workers) {
        EXPECT_TRUE(threadEnds(worker)) << "worker " << worker << " still runs";
    }
    // The queue still works afterwards, on a new worker.
    kept.asyncBlock(recordWorker);
    ASSERT_TRUE(harness.finishSerialWork());
    ASSERT_EQ(workers.size(), 22u);
    EXPECT_NE(workers.back(), workers.front());
}

} // namespace
} // namespace quorvex
