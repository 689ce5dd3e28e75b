#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace Zanvo::Common {

// A small pool of worker threads. A thread is added whenever work arrives and no thread is
// idle, up to a cap; threads then stay for later work. Work is taken in arrival order.
class WorkerPool {
public:
    explicit WorkerPool(unsigned maxThreads);
    // Asks the threads to stop and joins them; work not yet started is dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Enqueue(std::function<void()> work);

    // The process-wide pool behind the worker-thread helpers.
    static WorkerPool& Shared();
    static unsigned ProcessorCount();

private:
    void RunWorker(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> queue_;
    unsigned idle_ = 0;
    unsigned maxThreads_;
    // Last member: the threads are joined before the queue and its lock go away.
    std::vector<std::jthread> threads_;
};

}  // namespace Zanvo::Common
