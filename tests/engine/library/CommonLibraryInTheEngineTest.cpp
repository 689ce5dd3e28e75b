/*
 * Checks how the common library's static logs and thread pool join the engine. The log test routes
 * both library logs into the engine log, writes through each, and looks for the lines in a
 * capture. The pool test queues work, waits until no thread is counted, then runs one frame,
 * because the pump hands results to the main thread only during a frame. The wait and the frame
 * must come in that order, or a callback could still be missing when it is counted.
 */
#include "engine/library/CommonLibraryLogs.h"
#include "engine/library/ThreadPoolingPump.h"

#include "engine/Engine.h"
#include "engine/LogCapture.h"

#include "common/scheduling/SchedulingLog.h"
#include "common/scheduling/ThreadPooling.h"
#include "common/utility/LibraryLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// No work item in flight, so the next frame's pump sees every result. The deadline only guards
// against a hang.
bool waitForWorkers() {
    // The steady clock is used so that a change of the system time can neither cut the wait short
    // nor stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Zanvo::Common::ThreadPooling::NumThreads() != 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(CommonLibraryInTheEngineTest, BothLibraryLogsReachTheEngineLog) {
    engine::LogCapture log;
    engine::CommonLibraryLogs::routeIntoEngineLog();
    Zanvo::Common::Utility::LibraryLog::Error("[FileUtil] Error saving file: x");
    Zanvo::Common::Utility::LibraryLog::Info("storage info");
    Zanvo::Common::SchedulingLog::Warning("scheduling warning");
    // Unrouted before the checks, so a failed expectation can't leave the static route set for a
    // later test.
    engine::CommonLibraryLogs::unroute();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "[FileUtil] Error saving file: x"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "storage info"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "scheduling warning"));
}

TEST(CommonLibraryInTheEngineTest, WorkerCallbacksArriveOnTheMainThreadThroughScenes) {
    engine::LogCapture log;
    engine::Engine engine;
    engine::ThreadPoolingPump& pump = engine::ThreadPoolingPump::attach(engine);
    // Attaching is idempotent: a second call on the same engine gives back the first pump instead
    // of adding another that would compete for results.
    EXPECT_EQ(&engine::ThreadPoolingPump::attach(engine), &pump);
    EXPECT_TRUE(pump.sceneObject().isPersistent());

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> callbackThreads;
    std::thread::id workerThread;
    // Both lambdas capture locals by reference, so the items must be finished before this test
    // returns. The wait below also makes it sensible to read workerThread afterwards.
    Zanvo::Common::ThreadPooling::QueueUserWorkItem([&] { workerThread = std::this_thread::get_id(); },
                                                    [&] { callbackThreads.push_back(std::this_thread::get_id()); });
    Zanvo::Common::ThreadPooling::QueueUserWorkItem([] { throw std::runtime_error("the download broke"); });
    ASSERT_TRUE(waitForWorkers());
    // The work is done but no frame has run, so the callback must still be pending.
    EXPECT_TRUE(callbackThreads.empty());
    engine.runFrame(1.0 / 60.0);
    // Two items were queued but one callback is expected: the throwing item was given none, and
    // its exception shows up as a log line instead.
    ASSERT_EQ(callbackThreads.size(), 1u);
    EXPECT_EQ(callbackThreads[0], mainThread);
    EXPECT_NE(workerThread, mainThread);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "ThreadPooling: a work item failed: the download broke"));

    // The game goes on, and the pump with it.
    Zanvo::Common::ThreadPooling::QueueUserWorkItem([] {}, [&] { callbackThreads.push_back(std::this_thread::get_id()); });
    ASSERT_TRUE(waitForWorkers());
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(callbackThreads.size(), 2u);
    engine.clear();
    Zanvo::Common::ThreadPooling::Destroy();
}

}  // namespace
