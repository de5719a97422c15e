/*
 * Checks that a WorkerPool shares the items of an ItemQueue between threads and that work ends
 * early on request. A stop can come from an exception in a worker, from the caller's token or from
 * the pool itself, and it ends the draining or the waiting loop. The queues of 2^64 - 1 items
 * could not be emptied in practical time, so those tests return only if the stop works.
 */
#include "worker_pool.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace quorvex::detail {
namespace {

TEST(WorkerPoolTest, ThreadsAreCappedAtTheProcessors) {
    const unsigned processors = std::thread::hardware_concurrency();
    EXPECT_EQ(usefulThreads(0), 1U);
    EXPECT_EQ(usefulThreads(1), 1U);
    EXPECT_LE(usefulThreads(1024), processors);
    EXPECT_GE(usefulThreads(1024), 1U);
}

TEST(WorkerPoolTest, EveryItemIsVisitedOnceOnAnyThreadCount) {
    for (const unsigned threads : {1U, 2U, 16U, 1024U}) {
        WorkerPool pool;
        ItemQueue queue(1000);
        std::mutex mutex;
        // A multiset keeps duplicates, so an item handed out twice would raise its size above that
        // of the set built from it below.
        std::multiset<std::uint64_t> seen;
        std::set<std::thread::id> workers;
        pool.run(threads, [&] {
            queue.drain(pool, [&](std::uint64_t k) {
                const std::lock_guard lock(mutex);
                seen.insert(k);
                workers.insert(std::this_thread::get_id());
            });
        });
        EXPECT_EQ(seen.size(), 1000U) << threads;
        EXPECT_EQ(std::set<std::uint64_t>(seen.begin(), seen.end()).size(), 1000U) << threads;
        EXPECT_LE(workers.size(), usefulThreads(threads)) << threads;
    }
}

TEST(WorkerPoolTest, AWorkersExceptionStopsTheOthersAndReachesTheCaller) {
    WorkerPool pool;
    ItemQueue queue(~std::uint64_t{0});
    std::atomic<std::uint64_t> visited{0};
    EXPECT_THROW(pool.run(4,
                          [&] {
                              queue.drain(pool, [&](std::uint64_t k) {
                                  ++visited;
                                  if (k == 100) {
                                      throw std::runtime_error("item 100");
                                  }
                              });
                          }),
                 std::runtime_error);
    EXPECT_TRUE(pool.stopped());
    // The bound is loose because other workers may still visit items between the throw and their
    // noticing the stop.
    EXPECT_LT(visited.load(), 1'000'000'000U);
}

TEST(WorkerPoolTest, TheCallersStopEndsTheWork) {
    std::stop_source caller;
    WorkerPool pool(caller.get_token());
    ItemQueue queue(~std::uint64_t{0});
    pool.run(2, [&] {
        queue.drain(pool, [&](std::uint64_t k) {
            if (k == 50) {
                caller.request_stop();
            }
        });
    });
    EXPECT_TRUE(pool.stopped());
}

TEST(WorkerPoolTest, HelpersStartedAloneAreWokenByTheStop) {
    WorkerPool pool;
    std::atomic<unsigned> ended{0};
    pool.start(3, [&] {
        while (!pool.stopped()) {
            std::this_thread::yield();
        }
        ++ended;
    });
    // The helpers spin until the pool is stopped, so the stop comes before finish. The exact count
    // of 3 then needs finish to wait for all of them.
    pool.stop();
    pool.finish();
    EXPECT_EQ(ended.load(), 3U);
}

} // namespace
} // namespace quorvex::detail
