/*
 * Checks a process-wide store that takes a value, hands back a numbered ticket and gives the value
 * up once for that ticket. Deposits can carry a context pointer, by which a whole group is removed
 * together. The store is reached through static calls, so the fixture empties it around each test.
 * The last test checks in and out from several threads to show that tickets stay unique and no
 * deposit is handed out twice.
 */
#include "common/plugins/Depository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Zanvo::Common::Plugins::DeviceUtility::Depository;

// Empties the store before and after each test, because its contents are static and would
// otherwise leak into the next test's counts.
class DepositoryTest : public ::testing::Test {
protected:
    void SetUp() override { Depository::RemoveAll(); }
    void TearDown() override { Depository::RemoveAll(); }
};

TEST_F(DepositoryTest, EachTicketIsAnsweredOnceAndNoDepositGetsNoTicket) {
    // An empty std::any is not stored: it gets ticket 0, which is never a real ticket, and the
    // count stays at 0.
    EXPECT_EQ(Depository::CheckIn(std::any{}), 0);
    EXPECT_EQ(Depository::Count(), 0u);
    EXPECT_FALSE(Depository::CheckOut(0).has_value());

    const std::int32_t first = Depository::CheckIn(std::string("first"));
    const std::int32_t second = Depository::CheckIn(42);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);

    const auto out = Depository::CheckOut(first);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(std::any_cast<std::string>(*out), "first");
    EXPECT_FALSE(Depository::CheckOut(first).has_value());
    // A ticket number that was never issued gives an empty result, the same as one already used.
    EXPECT_FALSE(Depository::CheckOut(second + 1000).has_value());
    EXPECT_EQ(std::any_cast<int>(*Depository::CheckOut(second)), 42);

    // A ticket is never issued again, even once its deposit is gone.
    EXPECT_GT(Depository::CheckIn(1), second);
}

TEST_F(DepositoryTest, RemoveByContextTakesOnlyThatContextsDeposits) {
    // Only the addresses of these two variables matter; they serve as distinct context keys.
    int bridgeA = 0, bridgeB = 0;
    const std::int32_t a1 = Depository::CheckIn(1, &bridgeA);
    const std::int32_t b = Depository::CheckIn(2, &bridgeB);
    const std::int32_t a2 = Depository::CheckIn(3, &bridgeA);

    // The removed deposits come back keyed by ticket, so the caller can still deal with them; b
    // belongs to the other context and stays available.
    const auto removed = Depository::RemoveByContext(&bridgeA);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(removed.at(a1)), 1);
    EXPECT_EQ(std::any_cast<int>(removed.at(a2)), 3);
    EXPECT_FALSE(Depository::CheckOut(a1).has_value());
    EXPECT_EQ(std::any_cast<int>(*Depository::CheckOut(b)), 2);
}

TEST_F(DepositoryTest, ThreadsGetUniqueTicketsAndEachDepositComesOutOnce) {
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 500;
    // Sized before the threads start, so each thread appends only to its own inner vector and the
    // test needs no lock.
    std::vector<std::vector<std::int32_t>> issued(THREADS);
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t) {
        workers.emplace_back([t, &issued] {
            // Each thread deposits its own range of numbers, for example thread 2 deposits 1000 to
            // 1499, so all 4000 values differ.
            for (int i = 0; i < PER_THREAD; ++i) issued[t].push_back(Depository::CheckIn(t * PER_THREAD + i));
        });
    }
    for (std::thread& worker : workers) worker.join();
    workers.clear();

    std::set<std::int32_t> tickets;
    for (const auto& list : issued) tickets.insert(list.begin(), list.end());
    // A set drops duplicates, so a size of 8 * 500 = 4000 proves that no ticket was issued twice.
    ASSERT_EQ(tickets.size(), static_cast<std::size_t>(THREADS * PER_THREAD));
    EXPECT_EQ(tickets.count(0), 0u);

    // Every thread tries every ticket: each must come out exactly once, holding its own value.
    std::atomic<int> checkedOut{0};
    std::vector<std::vector<int>> values(THREADS);
    for (int t = 0; t < THREADS; ++t) {
        workers.emplace_back([t, &tickets, &values, &checkedOut] {
            for (const std::int32_t ticket : tickets) {
                if (auto deposit = Depository::CheckOut(ticket)) {
                    values[t].push_back(std::any_cast<int>(*deposit));
                    checkedOut.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(checkedOut.load(), THREADS * PER_THREAD);
    // The counter shows that 4000 checkouts succeeded, and the set shows that they returned 4000
    // different values, so none was lost or handed out twice.
    std::set<int> seen;
    for (const auto& list : values) seen.insert(list.begin(), list.end());
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(THREADS * PER_THREAD));
    EXPECT_EQ(Depository::Count(), 0u);
}

}  // namespace
